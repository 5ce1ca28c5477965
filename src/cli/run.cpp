#include "cli/run.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "cli/options.h"
#include "cli/report.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "engine/conversion_run.h"
#include "engine/input_selection.h"
#include "engine/job.h"
#include "engine/naming.h"
#include "engine/watermark.h"
#include "engine/worker.h"
#include "formats/catalogue.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/handoff.h"
#include "platform/output_file.h"
#include "platform/random.h"
#include "platform/text.h"

namespace vantor {
namespace {

// %s1% is the program's name, %s2% an input extension. The examples keep the
// paths users of the other platform know from the documentation.
const char* const kHelpLines[] = {
    "",
    "Usage: %s1% -i <filename> [options]",
    "",
    "  %s1% -i example.%s2%",
    "  %s1% -i c:\\tmp\\example.%s2%",
    "  %s1% -i c:\\tmp\\example.%s2% -o d:\\converted",
    "  %s1% -i c:\\tmp\\example.%s2% -o d:\\converted --jpg-quality=95",
    "",
    "Options:",
    "",
    "  -h, -?, --help            Display this help and exit",
    "  -i FILE, --input=FILE     Set input file",
    "  -o PATH, --output=PATH    Set output folder",
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
    "",
    "Advanced options:",
    "",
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
    "",
    "Other options:",
    "",
    "  -q, --quiet               Don't print status messages to stdout",
    "  -d, --debug               Print debug information to stdout",
    "  -p, --pause               Pause at exit",
    "  -v, --version             Display version information and exit",
};

void PrintHelp() {
    const std::string program = FileNameWithoutExtension(FileNamePart(ExecutablePath()));
    const auto& formats = InputFormatList();
    const std::string format =
        formats[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(formats.size()) - 1))];
    for (const char* line : kHelpLines) ConsoleWriteLine(FormatText(line, program, format));
}

void PrintBanner() {
    ConsoleWriteLine(ProductTitle());
    ConsoleWriteLine(ReplaceAll(kNoticeLine, "\xC2\xA9", "(c)"));  // consoles may lack the sign
    ConsoleWriteLine(kWebAddress);
    ConsoleWriteLine("");
}

// Releases the text watermark's font on every way out of the run.
class WatermarkFontHolder {
public:
    explicit WatermarkFontHolder(bool loaded) : mLoaded(loaded) {}
    ~WatermarkFontHolder() {
        if (mLoaded) ReleaseWatermarkFont();
    }
    WatermarkFontHolder(const WatermarkFontHolder&) = delete;
    WatermarkFontHolder& operator=(const WatermarkFontHolder&) = delete;

private:
    bool mLoaded;
};

// Puts every input the -i options name into the input list, in path order
// (a folder as every PSD and PSB below it), and says on standard error what
// it did not take: standard output keeps its fixed lines. Without an output
// folder each input's outputs go beside it. Returns the number added.
int32_t ImportInputs(bool outputGiven) {
    const InputImport import = AddInputPaths(CommandLineInputs(), !outputGiven);
    for (const FileNote& note : import.notTaken) ConsoleWriteError(note.input + ": " + note.text);
    return import.added;
}

struct BatchEnd {
    int32_t converted = 0;
    bool stopped = false;  // Ctrl-C kept some entries from starting
};

// Runs the worker and waits for it. In a batch the first Ctrl-C asks it to
// stop after the file in hand, so the run still sums up; with one file
// Ctrl-C ends the process as it always did.
BatchEnd RunBatch(int32_t total) {
    if (total > 1) DeferInterrupt(true);
    if (!StartConversion()) {
        DeferInterrupt(false);
        return {};
    }
    bool stopping = false;
    while (!ConversionFinished()) {
        if (!stopping && InterruptRequested()) {
            StopConversion();
            stopping = true;
            ConsoleWriteError(
                "vantor: interrupted: ending after the file in hand (again to end at once)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    BatchEnd end;
    end.converted = JoinConversion();
    DeferInterrupt(false);  // a Ctrl-C at the pause prompt ends the program at once
    std::lock_guard<std::mutex> lock(Progress().ProgressLock);
    end.stopped = stopping && Progress().ProgressIndex < total;
    return end;
}

void RunCommandLineConversion(bool quiet) {
    auto status = [quiet](const std::string& line) {
        if (!quiet) ConsoleWriteLine(line);
    };
    const bool debug = State().CommandLineMode == "DEBUG";
    const bool outputGiven = !State().OutputFolder.empty();

    status(LookupText("General", "Preparing"));
    const JobCheckOutcome checked = CheckJobWithReport(debug, ConsoleWriteLine);
    WatermarkFontHolder font(checked.watermarkFontLoaded);
    if (!checked.passed) return;

    ConversionState& state = State();
    state.OutputBpp = Settings().DdsBpp;
    state.AutoOutputBpp = state.OutputBpp == 0;

    status(LookupText("General", "Importing"));
    const int32_t added = ImportInputs(outputGiven);
    {
        std::lock_guard<std::mutex> lock(Progress().ProgressLock);
        Progress().ConvertedCount = added;
    }
    status(FormatText(LookupText("Msg", "Import complete"), std::to_string(added)));
    if (added == 0) {
        ConsoleWriteLine(LookupText("Msg", "Conversion is not complete"));
        ConsoleWriteLine(LookupText("Msg", "Empty input files"));
        return;
    }
    const int32_t total = added;

    status(LookupText("General", "Converting"));
    // On a terminal a long batch shows where it is; scripts read standard
    // output, which stays as it is.
    WriteProgressLines(!quiet && ConsoleErrorIsTerminal());
    const BatchEnd end = RunBatch(total);
    const std::string counted = FormatText(LookupText("Msg", "Files converted"),
                                           std::to_string(end.converted), std::to_string(total));
    if (end.stopped) {
        ConsoleWriteLine(LookupText("Msg", "Conversion is not complete"));
        status(counted);
        return;
    }
    if (end.converted == 0) {
        ConsoleWriteLine(LookupText("Msg", "Conversion is not complete"));
        return;
    }
    status(LookupText("Msg", "Conversion complete"));
    status(counted);
}

}  // namespace

void SayAnotherInstanceRuns(const std::vector<std::string>& parameters) {
    const std::string first = OptionName(parameters, 0);
    for (const char* command : {"-U", "-T", "-V", "--VERSION", "-H", "-?", "--HELP"})
        if (first == command) return;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string name = OptionName(parameters, i);
        if (name == "-I" || name == "--INPUT") {
            ConsoleWriteError("vantor: another instance of " + ProductTitle() +
                              " is running; nothing was converted");
            return;
        }
    }
}

NextFace RunCommandLine(const std::vector<std::string>& parameters) {
    if (parameters.empty()) return {NextFace::Window, {}, {}};

    InputCatalogue();  // the format tables, filled on first use
    OutputCatalogue();
    ResetJob();
    ResetSettings(true);
    LoadStringTable("");

    // A file manager's "Open with" passes the file alone: the window opens
    // with it in the input field. Anything option-like keeps its meaning.
    // Absolute, so the field and the folder list it fills still mean the same
    // file whatever folder the program was started from.
    if (std::string file = OpenWithFile(parameters); !file.empty())
        return {NextFace::Window, {}, std::move(file)};

    // Commands that count only as the first parameter.
    const std::string first = OptionName(parameters, 0);
    if (first == "-U") return {NextFace::UninstallPage, {}, {}};
    if (first == "-T") return {NextFace::Screenshot, OptionValue(parameters, 1), {}};
    if (first == "-V" || first == "--VERSION") {
        ConsoleOpen(ProductTitle());
        ConsoleWriteLine(VersionText(kVersionNumber));
        ConsoleRelease();
        return {};
    }
    if (first == "-H" || first == "-?" || first == "--HELP") {
        ConsoleOpen(ProductTitle());
        PrintHelp();
        ConsoleRelease();
        return {};
    }

    CommandLineFlags flags;
    const std::string error = ParseCommandLine(parameters, flags);
    if (!error.empty()) {
        ConsoleOpen(ProductTitle());
        ConsoleWriteLine("Error: " + error);
        if (flags.pause) ConsoleWaitKey();
        ConsoleRelease();
        return {};
    }
    if (!State().CommandLineInput) return {NextFace::Window, {}, {}};  // nothing to convert

    ConsoleOpen(ProductTitle());
    if (!flags.quiet) PrintBanner();
    RunCommandLineConversion(flags.quiet);
    if (flags.pause) {
        ConsoleWriteLine("Press any key to exit.");
        ConsoleWaitKey();
    }
    ConsoleRelease();
    return {};
}

}  // namespace vantor
