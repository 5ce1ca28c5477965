// The console face as a user meets it: the real executable, its exact
// console texts, its files and its exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

using test::ShellQuote;
using Lines = std::vector<std::string>;
using test::ReadFile;
using test::RunResult;
using test::RunVantor;
using test::TempDir;
using test::WriteFile;

// These four lines open every run that gets past option parsing without -q. The last element is a
// single space, so a blank-looking line must be exactly one space to match.
const Lines kBanner = {"Tarnwell PSD to DDS 2.2", "Copyright (c) 2019-2026 Tarnwell Software",
                       "https://www.tarnwell.example/vantor/", " "};

// A help run prints exactly these lines, without the banner. The first and section-separating
// lines are single spaces, not empty strings.
const Lines kHelp = {
    " ",
    "Usage: vantor -i <filename> [options]",
    " ",
    "  vantor -i example.psd",
    "  vantor -i c:\\tmp\\example.psd",
    "  vantor -i c:\\tmp\\example.psd -o d:\\converted",
    "  vantor -i c:\\tmp\\example.psd -o d:\\converted --jpg-quality=95",
    " ",
    "Options:",
    " ",
    "  -h, -?, --help            Display this help and exit",
    "  -i FILE, --input=FILE     Set input file",
    "  -o PATH, --output=PATH    Set output folder",
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
    " ",
    "Advanced options:",
    " ",
    "  --width=NUM               Set output image width",
    "  --height=NUM              Set output image height",
    "  --filename-mask=STR       Define output filename format",
    "  --flip-horizontal         Flip output image horizontally",
    "  --flip-vertical           Flip output image vertically",
    "  --brightness=NUM          Set output image brightness, NUM = -100..100",
    "  --contrast=NUM            Set output image contrast, NUM = -100..100",
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99",
    "  --invert                  Invert output image",
    "  --greyscale               Greyscale output image",
    "  --profile=FILE            Set configuration file with required settings",
    "    ...                     Refer documentation for all available options",
    " ",
    "Other options:",
    " ",
    "  -q, --quiet               Don't print status messages to stdout",
    "  -d, --debug               Print debug information to stdout",
    "  -p, --pause               Pause at exit",
    "  -v, --version             Display version information and exit",
};

// This fixture is copied to pic.psd in SetUp. The conversion cases expect exactly one file made
// from it.
const char* kSample = "rgb8-1layer-101x55.psd";

// Concatenates the parts in order. For example, Join({kBanner, {"Preparing..."}}) gives the four
// banner lines followed by "Preparing...", five lines in all.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Replaces every "{home}" by searching again from the start after each replacement. 6 is the
// length of "{home}". With a home of "/tmp/h/", "{home}out" becomes "/tmp/h/out".
std::string Replace(std::string text, const std::string& home) {
    for (size_t at; (at = text.find("{home}")) != std::string::npos;) text.replace(at, 6, home);
    return text;
}

// Expands each line in order, so expected output can be written with {home} and compared with the
// real paths.
Lines Replace(const Lines& lines, const std::string& home) {
    Lines out;
    for (const std::string& line : lines) out.push_back(Replace(line, home));
    return out;
}

// Passes whenever stat succeeds, so it is true for folders as well as files. Any stat failure
// counts as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A home with the sample picture as pic.psd, an output folder out/ and a
// picture FreeImage cannot load as bad.psd.
class CliTest : public ::testing::Test {
protected:
    // Each test gets a fresh home: the sample as pic.psd, a picture that cannot be loaded as
    // bad.psd, a zero-byte empty.psd, list.txt holding a file name, and a file with no extension.
    void SetUp() override {
        WriteFile(mHome.file("pic.psd"), ReadFile(test::FixturePath(kSample)));
        WriteFile(mHome.file("bad.psd"), ReadFile(test::FixturePath("broken-signature.psd")));
        // The zero-byte file is what the InputEmpty case expects to be refused as "is empty".
        WriteFile(mHome.file("empty.psd"), "");
        WriteFile(mHome.file("list.txt"), "pic.psd\n");
        WriteFile(mHome.file("noext"), "x");
        // The error cases rely on "out" existing and "missing" never being made.
        mkdir(mHome.file("out").c_str(), 0755);
        // The lock test opens its lock file in this folder before any run, so the folder must
        // exist from the start.
        mkdir(mHome.file("runtime").c_str(), 0700);  // RunVantor makes it too; Command() does not
    }

    // Each argument is expanded first, so "{home}pic.psd" reaches the program as the full path. An
    // exit code of 0 is expected on every run, including the error cases, so a refused run still
    // exits 0. The text on standard output is attached to the failure message. A non-empty input
    // is passed on to the run, as the pause test does with "x".
    RunResult Run(const std::vector<std::string>& args, const std::string& input = {}) {
        std::vector<std::string> expanded;
        // Expansion happens here, per argument, so test cases can write paths without knowing the
        // temporary folder.
        for (const std::string& a : args) expanded.push_back(Replace(a, mHome.path()));
        RunResult run = RunVantor(expanded, mHome.path(), input);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return run;
    }

    // The same environment as RunVantor, for runs that need a shell around them.
    std::string Command(const std::string& args) const {
        // Each value is shell-quoted so paths with spaces survive. The config folder is where the
        // window test looks for config.ini, and the runtime folder holds the lock. `args` is
        // appended as it stands, so callers quote their own paths.
        return "env XDG_RUNTIME_DIR=" + ShellQuote(mHome.path() + "runtime") +
               " XDG_CONFIG_HOME=" + ShellQuote(mHome.path() + "config") +
               " HOME=" + ShellQuote(mHome.path()) + " " + ShellQuote(VANTOR_EXE) + " " + args;
    }

    // The path ends in a separator, as the appends without '/' (Home() + "out/pic.dds") show.
    std::string Home() const { return mHome.path(); }

    // Owns the temporary folder for the whole test; every path the tests build starts from it.
    TempDir mHome;
};

// --- commands of the first parameter ---

struct CommandCase {
    // The only thing PrintTo shows for this case.
    const char* title;
    std::vector<std::string> args;
    bool help;  // else the version
};
// Googletest finds this overload by argument-dependent lookup and uses it to print a failing
// parameter. Printing only the title keeps the argument vector out of the report.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.title;
}

// Combines the prepared home of CliTest with one CommandCase per instantiation.
class CliCommandTest : public CliTest, public ::testing::WithParamInterface<CommandCase> {};

// Standard output must be the help or "2.2" and nothing else. It has no banner and no
// "Preparing...", even when -i and -o follow.
TEST_P(CliCommandTest, PrintsAndEndsWithoutConverting) {
    RunResult run = Run(GetParam().args);
    EXPECT_EQ(run.lines, GetParam().help ? kHelp : Lines{"2.2"});
    // The -i and -o given after a help or version switch are not acted on: no output file appears.
    EXPECT_FALSE(Exists(Home() + "out/pic.dds"));
}

// "--HELP" and "-V" are accepted as help and version in capitals, unlike the conversion value
// "DDS", which the error cases refuse. The switch only counts as the first parameter;
// VersionNotFirstIsIgnored converts instead.
INSTANTIATE_TEST_SUITE_P(
    FirstParameter, CliCommandTest,
    ::testing::Values(
        CommandCase{"ShortHelp", {"-h"}, true}, CommandCase{"QuestionMark", {"-?"}, true},
        CommandCase{
            "LongHelpWithInput", {"--HELP", "-i", "{home}pic.psd", "-o", "{home}out"}, true},
        CommandCase{"ShortVersion", {"-v"}, false},
        CommandCase{"LongVersion", {"--version"}, false},
        CommandCase{"VersionWithInput", {"-V", "-i", "{home}pic.psd", "-o", "{home}out"}, false}));

// --- errors ---

struct ErrorCase {
    const char* title;
    std::vector<std::string> args;
    // The single error line, which is the last line of standard output.
    const char* error;
    bool afterBanner;  // validation errors come after the banner and "Preparing..."
    const char* err = "";  // standard error: why the input is not taken
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.title;
}

// One ErrorCase per instantiation on top of the prepared home.
class CliErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliErrorTest, PrintsOneErrorLineAndConvertsNothing) {
    const ErrorCase& c = GetParam();
    RunResult run = Run(c.args);
    // Only validation errors print the banner and "Preparing..." first. Parameter-count and
    // profile errors print the error line alone.
    Lines expected = c.afterBanner ? Join({kBanner, {"Preparing..."}}) : Lines{};
    expected.push_back(c.error);
    EXPECT_EQ(run.lines, expected);
    // This is an exact comparison, so a case with no `err` requires standard error to be empty.
    EXPECT_EQ(run.err, Replace(c.err, Home()));
    EXPECT_FALSE(Exists(Home() + "out/pic.dds"));
    // This path is checked because cases without -o would write beside the input.
    EXPECT_FALSE(Exists(Home() + "pic.dds"));

    // Quiet keeps the error line and drops everything else.
    std::vector<std::string> quiet = c.args;
    // The -q is put in front. The expectation is that it changes only standard output, whatever
    // follows it.
    quiet.insert(quiet.begin(), "-q");
    run = Run(quiet);
    // Quiet drops the banner and "Preparing..." but keeps the error line. Standard error is the
    // same as in the loud run.
    EXPECT_EQ(run.lines, Lines{c.error});
    EXPECT_EQ(run.err, Replace(c.err, Home()));
}

// A missing value after -i, or another option where the value should be, is a count error. Long
// options take their value only after "=", so "--width" "100" is two parameters. A later -i naming
// a missing file fails even after a valid one. A relative path with ".." gives "Incorrect", a
// missing folder "Invalid". Width must be above 0, and width without height fails on the height.
// Brightness and contrast are refused just outside -100..100, and gamma at 10.
INSTANTIATE_TEST_SUITE_P(
    Messages, CliErrorTest,
    ::testing::Values(
        ErrorCase{
            "InputLast", {"-o", "{home}out", "-i"}, "Error: Incorrect number of parameters", false},
        ErrorCase{"InputThenOutputOption",
                  {"-i", "-o", "{home}out"},
                  "Error: Incorrect number of parameters",
                  false},
        ErrorCase{"WidthAsTwoParameters",
                  {"-i", "{home}pic.psd", "--width", "100"},
                  "Error: Incorrect number of parameters",
                  false},
        ErrorCase{"ProfileMissing",
                  {"-i", "{home}pic.psd", "--profile={home}none.ini"},
                  "Error: Invalid profile file",
                  false},
        ErrorCase{"InputMissing",
                  {"-i", "{home}nothing.psd"},
                  "Error: Invalid input file",
                  true,
                  "{home}nothing.psd: no such file\n"},
        ErrorCase{"InputWithoutExtension",
                  {"-i", "{home}noext"},
                  "Error: Invalid input file",
                  true,
                  "{home}noext: is not a PSD or PSB file\n"},
        ErrorCase{"SecondInputMissing",
                  {"-i", "{home}pic.psd", "-i", "{home}nothing.psd", "-o", "{home}out"},
                  "Error: Invalid input file",
                  true,
                  "{home}nothing.psd: no such file\n"},
        ErrorCase{"InputEmpty",
                  {"-i", "{home}empty.psd"},
                  "Error: Invalid input file",
                  true,
                  "{home}empty.psd: is empty\n"},
        ErrorCase{"OutputWithTwoDots",
                  {"-i", "{home}pic.psd", "-o", "../out"},
                  "Error: Incorrect output folder",
                  true},
        ErrorCase{"OutputMissing",
                  {"-i", "{home}pic.psd", "-o", "{home}missing"},
                  "Error: Invalid output folder",
                  true},
        ErrorCase{"ConversionInCapitals",
                  {"-i", "{home}pic.psd", "-c", "DDS"},
                  "Error: Invalid conversion type",
                  true},
        ErrorCase{"DdsBpp24",
                  {"-i", "{home}pic.psd", "--dds-bpp=24"},
                  "Error: Invalid dds-bpp value",
                  true},
        ErrorCase{"WidthZero",
                  {"-i", "{home}pic.psd", "--width=0", "--height=5"},
                  "Error: Invalid width value",
                  true},
        ErrorCase{"WidthOnly",
                  {"-i", "{home}pic.psd", "--width=100"},
                  "Error: Invalid height value",
                  true},
        ErrorCase{"Brightness101",
                  {"-i", "{home}pic.psd", "--brightness=101"},
                  "Error: Invalid brightness value",
                  true},
        ErrorCase{"Contrast",
                  {"-i", "{home}pic.psd", "--contrast=-101"},
                  "Error: Invalid contrast value",
                  true},
        ErrorCase{
            "Gamma10", {"-i", "{home}pic.psd", "--gamma=10"}, "Error: Invalid gamma value", true},
        ErrorCase{"WatermarkFont",
                  {"-i", "{home}pic.psd", "--wm-text=Hi", "--wm-font-size=0"},
                  "Error: Invalid watermark font",
                  true},
        ErrorCase{"WatermarkImage",
                  {"-i", "{home}pic.psd", "--wm-image={home}none.png"},
                  "Error: Invalid watermark image",
                  true}));

// With -d each setting is printed as it is checked, in a fixed order, and the report stops at the
// first bad value. Here it ends after "Height: 0 pixels", before the flip and later lines of the
// full report. "DDS BPP: 0" is what an unset --dds-bpp shows.
TEST_F(CliTest, DebugReportStopsAtTheFailingValue) {
    RunResult run = Run({"-d", "-i", "{home}pic.psd", "-o", "{home}out", "--width=100"});
    EXPECT_EQ(run.lines, Replace(Join({kBanner,
                                       {"Preparing...", "Input: {home}pic.psd", "Output: {home}out",
                                        "Conversion: dds", "DDS BPP: 0", "Width: 100 pixels",
                                        "Height: 0 pixels", "Error: Invalid height value"}}),
                                 Home()));
}

// --- conversions ---

const Lines kSuccess = {
    "Preparing...",  "Importing...",        "Import complete, new files added: 1",
    "Converting...", "Conversion complete", "Files converted: 1 of 1"};

struct SuccessCase {
    const char* title;
    std::vector<std::string> args;
    // The file that must exist afterwards, written with {home}.
    const char* output;
};
// Prints only the title, as for the other case types.
void PrintTo(const SuccessCase& c, std::ostream* os) {
    *os << c.title;
}

// One SuccessCase per instantiation on top of the prepared home.
class CliConversionTest : public CliTest, public ::testing::WithParamInterface<SuccessCase> {};

// Every form must print the banner and then kSuccess exactly, whatever options were used.
TEST_P(CliConversionTest, ConvertsAndSumsUp) {
    RunResult run = Run(GetParam().args);
    EXPECT_EQ(run.lines, Join({kBanner, kSuccess}));
    const std::string output = Replace(GetParam().output, Home());
    // ASSERT rather than EXPECT, so ReadFile is not attempted on a file that is not there.
    ASSERT_TRUE(Exists(output)) << run.out;
    // "DDS " is the four-byte magic at the start of a DDS file. This shows the output has the
    // right format, not just the right name.
    EXPECT_EQ(ReadFile(output).substr(0, 4), "DDS ");
}

// A trailing '/' on --output changes nothing. Without -o the file goes beside the input. A -v that
// is not first is ignored. --dds-bpp=32 is accepted where 24 is not. A gamma of 0.01, the lowest
// in the help range, is accepted.
INSTANTIATE_TEST_SUITE_P(
    Forms, CliConversionTest,
    ::testing::Values(
        SuccessCase{
            "ShortOptions", {"-i", "{home}pic.psd", "-o", "{home}out"}, "{home}out/pic.dds"},
        SuccessCase{"LongOptionsAndConversion",
                    {"--input={home}pic.psd", "--output={home}out/", "--conversion=dds"},
                    "{home}out/pic.dds"},
        SuccessCase{
            "NoOutputGoesBesideTheInput", {"-i", "{home}pic.psd", "-c", "dds"}, "{home}pic.dds"},
        SuccessCase{"VersionNotFirstIsIgnored",
                    {"-i", "{home}pic.psd", "-o", "{home}out", "-v"},
                    "{home}out/pic.dds"},
        SuccessCase{"DdsBpp32",
                    {"-i", "{home}pic.psd", "-o", "{home}out", "--dds-bpp=32"},
                    "{home}out/pic.dds"},
        SuccessCase{"GammaLowest",
                    {"-i", "{home}pic.psd", "-o", "{home}out", "--gamma=0.01"},
                    "{home}out/pic.dds"}));

// --debug placed last still takes effect, unlike -v. The full report lists the defaults: 0 for
// unset switches, "none" for frame and watermark, and the mask "%filename%.%ext%", which turns
// pic.psd into pic.dds. Between "Converting..." and "Conversion complete", each file adds
// Processing, Saving As and OK.
TEST_F(CliTest, DebugRunPrintsTheWholeReportAndTheWorkerLines) {
    RunResult run = Run({"-i", "{home}pic.psd", "-o", "{home}out", "--debug"});
    EXPECT_EQ(run.lines, Replace(Join({kBanner,
                                       {"Preparing...",
                                        "Input: {home}pic.psd",
                                        "Output: {home}out",
                                        "Conversion: dds",
                                        "DDS BPP: 0",
                                        "Flip Horizontal: 0",
                                        "Flip Vertical: 0",
                                        "Greyscale: 0",
                                        "Frame: none",
                                        "Watermark: none",
                                        "Filename Mask: %filename%.%ext%",
                                        "File Timestamp: current",
                                        "Keep Subfolders: 1",
                                        "Importing...",
                                        "Import complete, new files added: 1",
                                        "Converting...",
                                        "Processing: {home}pic.psd",
                                        "Saving As: {home}out/pic.dds",
                                        "OK",
                                        "Conversion complete",
                                        "Files converted: 1 of 1"}}),
                                 Home()));
}

// Quiet empties standard output entirely, banner and summary included, while the file is still
// written.
TEST_F(CliTest, QuietSuccessPrintsNothing) {
    RunResult run = Run({"-q", "-i", "{home}pic.psd", "-o", "{home}out"});
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Exists(Home() + "out/pic.dds"));
}

// The import still counts bad.psd as one new file. The failure appears only during conversion,
// which then reports "Conversion stopped" instead of a summary.
TEST_F(CliTest, PictureThatCannotBeLoadedStopsTheConversion) {
    RunResult run = Run({"-i", "{home}bad.psd", "-o", "{home}out"});
    EXPECT_EQ(run.lines,
              Join({kBanner,
                    {"Preparing...", "Importing...", "Import complete, new files added: 1",
                     "Converting...", "Conversion stopped"}}));
    EXPECT_FALSE(Exists(Home() + "out/bad.dds"));

    // In quiet mode only the stop line is left.
    EXPECT_EQ(Run({"--quiet", "-i", "{home}bad.psd", "-o", "{home}out"}).lines,
              Lines{"Conversion stopped"});

    run = Run({"-d", "-i", "{home}bad.psd", "-o", "{home}out"});
    // The check guards the iterator arithmetic on the next line when fewer than four lines arrive.
    ASSERT_GE(run.lines.size(), 4u);
    const Lines tail(run.lines.end() - 4, run.lines.end());
    EXPECT_EQ(tail[0], "Processing: " + Home() + "bad.psd");
    // rfind with position 0 is a prefix test. The target name after "Saving As: " is not pinned
    // down here.
    EXPECT_EQ(tail[1].rfind("Saving As: ", 0), 0u) << tail[1];
    EXPECT_EQ(tail[2], "Not OK");
    EXPECT_EQ(tail[3], "Conversion stopped");
}

TEST_F(CliTest, ListFileImportsNothing) {
    const Lines stopped = {"Conversion stopped",
                           "No input file(s) found. Please, add valid file(s) and try again!"};
    // A text file given with -i passes validation but is refused at import. The count is 0, and
    // both stop lines follow.
    RunResult run = Run({"-i", "{home}list.txt", "-o", "{home}out"});
    EXPECT_EQ(run.lines,
              Join({kBanner,
                    {"Preparing...", "Importing...", "Import complete, new files added: 0"},
                    stopped}));
    // Standard error gives the reason, as the validation errors do for noext.
    EXPECT_EQ(run.err, Home() + "list.txt: is not a PSD or PSB file\n");
    run = Run({"-q", "-i", "{home}list.txt", "-o", "{home}out"});
    // Quiet keeps both stop lines, not just the first.
    EXPECT_EQ(run.lines, stopped);
    EXPECT_EQ(run.err, Home() + "list.txt: is not a PSD or PSB file\n");
}

// --- folders ---

TEST_F(CliTest, RelativeOutputFolderIsBelowTheProgramsFolder) {
    // The process id in the name keeps concurrent runs of this test from sharing a folder.
    const std::string name = "e2e-cli-out-" + std::to_string(getpid());
    // A relative -o is resolved against the executable's folder, so the test builds its expected
    // path from there.
    const std::string folder =
        std::filesystem::path(VANTOR_EXE).parent_path().string() + "/" + name + "/";
    // The folder is made beforehand, because a missing output folder is refused ("Invalid output
    // folder").
    std::filesystem::create_directory(folder);
    RunResult run = Run({"-q", "-i", "{home}pic.psd", "-o", name});
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Exists(folder + "pic.dds"));
    // A "./" prefix resolves the same way. The mask "dot.%ext%" names the file dot.dds.
    run = Run({"-q", "-i", "{home}pic.psd", "-o", "./" + name, "--filename-mask=dot.%ext%"});
    EXPECT_TRUE(Exists(folder + "dot.dds")) << run.out;
    // The error_code overload keeps cleanup from throwing if removal fails.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST_F(CliTest, RelativeInputWithoutOutputFolderWritesBesideTheInput) {
    // A shell is needed so that "cd" sets the working folder. The relative pic.psd is then found
    // in home, and with no -o the output lands beside it.
    RunResult run = test::RunShell("cd " + ShellQuote(Home()) + " && " + Command("-q -i pic.psd"));
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Exists(Home() + "pic.dds"));
}

// --- pause, second instance, window face ---

TEST_F(CliTest, PauseWaitsForOneKeyAfterThePrompt) {
    // The prompt comes after the full success output. The "x" on standard input answers it, so the
    // run ends.
    RunResult run = Run({"-p", "-i", "{home}pic.psd", "-o", "{home}out"}, "x");
    EXPECT_EQ(run.lines, Join({kBanner, kSuccess, {"Press any key to exit."}}));

    // The key is read from standard input: exactly one byte of it.
    const std::string args =
        "-q -i " + ShellQuote(Home() + "pic.psd") + " -o " + ShellQuote(Home() + "out");
    // Standard input is "ab". The program consumes one byte and `cat` prints what is left, "b".
    // With -q the prompt is still printed, so quiet does not hide it.
    run = test::RunShell("printf ab | { " + Command("-p " + args) + "; cat; }");
    EXPECT_EQ(run.lines, (Lines{"Press any key to exit.", "b"}));
    // Without -p nothing is read, so `cat` gets both bytes.
    run = test::RunShell("printf ab | { " + Command(args) + "; cat; }");
    EXPECT_EQ(run.lines, Lines{"ab"});
}

TEST_F(CliTest, PauseAfterAnOptionErrorWaitsWithoutPrompt) {
    // After an option error, -p prints no prompt but still consumes one byte, leaving "b" for cat.
    RunResult run = test::RunShell("printf ab | { " + Command("-p -i") + "; cat; }");
    EXPECT_EQ(run.lines, (Lines{"Error: Incorrect number of parameters", "b"}));
}

// Standard output and the exit code are as they were; a run that was to
// convert says on standard error that it did not.
TEST_F(CliTest, SecondInstanceEndsAtOnceAndSaysSoWhenItWasToConvert) {
    // The lock file is named after the first banner line plus ".lock" and sits in the runtime
    // folder set up by SetUp.
    const std::string runtime = Home() + "runtime";
    const int fd = open((runtime + "/Tarnwell PSD to DDS 2.2.lock").c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Holding an exclusive, non-blocking flock here plays the running first instance. ASSERT stops
    // the test if the lock cannot be taken.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);

    const std::string said =
        "vantor: another instance of Tarnwell PSD to DDS 2.2 is running; nothing was converted\n";
    // Only runs that would convert get the notice, including a quiet one with two inputs. A
    // version run, a run with only -o, and a run with no parameters stay silent on both streams.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } runs[] = {
        {{"-i", "{home}pic.psd", "-o", "{home}out"}, said},
        {{"-q", "-o", "{home}out", "--input={home}pic.psd", "-i", "{home}out"}, said},
        {{"-v", "-i", "{home}pic.psd"}, ""},
        {{"-o", "{home}out"}, ""},
        {{}, ""},
    };
    for (const auto& r : runs) {
        RunResult run = Run(r.args);
        // Even without -q, a second instance prints no banner, help or version text.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, r.err);
    }
    EXPECT_FALSE(Exists(Home() + "out/pic.dds"));

    // Closing the descriptor releases the flock, so the next start takes the lock itself.
    close(fd);  // the first instance ends; the next start works
    EXPECT_EQ(Run({"-q", "-i", "{home}pic.psd", "-o", "{home}out"}).out, "");
    EXPECT_TRUE(Exists(Home() + "out/pic.dds"));
}

TEST_F(CliTest, ParametersWithoutInputStartTheWindowFace) {
    // The window opens (offscreen) and prints nothing; a termination request
    // after five seconds (time enough under the sanitizers) closes it the
    // orderly way, which saves config.ini.
    auto window = [this](const std::string& args) {
        // After 5 seconds timeout sends TERM. With --preserve-status it returns the program's own
        // status, so 0 means the program handled TERM in an orderly way. Standard input comes from
        // /dev/null so nothing waits on a terminal.
        return test::RunShell("QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 5 " +
                              Command(args) + " </dev/null");
    };
    // The config folder comes from the XDG_CONFIG_HOME that Command sets.
    const std::string config = Home() + "config/Tarnwell/vantor/config.ini";
    // Options without -i open the window instead of being validated. Even "--width=5" without a
    // height, which fails on the console, opens it.
    for (const std::string& args :
         {std::string(), "-o " + ShellQuote(Home() + "out") + " --width=5"}) {
        // Removing config.ini first means its presence afterwards proves this run saved it.
        std::filesystem::remove(config);
        const RunResult run = window(args);
        EXPECT_EQ(run.exitCode, 0) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(Exists(config)) << args;
    }
    // The uninstall page and the screenshot mode are windows of their own:
    // neither prints to the console nor opens the main window. The uninstall
    // page waits for its user (window tests drive it): it prints nothing,
    // writes no configuration and is still showing when `timeout` ends it.
    std::filesystem::remove(config);
    const RunResult page =
        test::RunShell("QT_QPA_PLATFORM=offscreen timeout 3 " + Command("-U") + " </dev/null");
    EXPECT_EQ(page.out, "");
    EXPECT_EQ(page.exitCode, 124);
    EXPECT_FALSE(std::filesystem::exists(config));
    // Screenshot mode prints nothing even for a missing folder, and Run still expects exit code 0.
    EXPECT_EQ(Run({"-T", "{home}missing/"}).out, "");
}

}  // namespace
}  // namespace vantor
