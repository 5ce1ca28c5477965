/*
 * Tests CheckJobWithReport, which checks a conversion job held in the global State() and
 * Settings() and settles some of its fields. In debug mode it also reports each value as a line
 * through a callback before that value is checked. The fixture resets the shared state, settings
 * and command-line inputs, then points the job at a real non-empty input file in a temporary
 * folder, so every test starts from a job that passes. Passing tests compare the whole line
 * sequence and the State fields the check rewrites. Parameterized cases check failures and range
 * ends, and the remaining tests cover how input and output folders are resolved.
 */
#include "cli/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/settings.h"
#include "core/state.h"
#include "engine/watermark.h"
#include "test_support.h"

namespace vantor {
namespace {

using Lines = std::vector<std::string>;
using test::TempDir;
using test::WriteFile;

// A job as the option parser leaves it: an input file that exists (its
// contents do not matter to the checks) and an output folder.
class JobCheckTest : public ::testing::Test {
protected:
    // Tests also call SetUp a second time to start over, so it must reset every global the check
    // reads or writes, since State(), Settings() and CommandLineInputs() are shared by all tests.
    void SetUp() override {
        ResetStateForTests();
        ResetSettings(true);
        CommandLineInputs().clear();
        // Relative output folders are resolved below ProgramFolder (see
        // RelativeOutputFolderHangsBelowTheProgramFolder), so pointing it at the temporary folder
        // keeps them inside it.
        State().ProgramFolder = mDir.path();
        mInput = mDir.file("pic.psd");
        WriteFile(mInput, "not empty");
        // The single input goes in InputFolder; a passing check moves it to CurrentInput and
        // leaves InputFolder empty.
        State().InputFolder = mInput;
        State().OutputFolder = mDir.path();
    }

    // Each call clears the lines of any earlier run, so a second Run in the same test sees only
    // its own report; debug defaults to true so the full report is captured.
    JobCheckOutcome Run(bool debug = true) {
        mLines.clear();
        return CheckJobWithReport(debug,
                                  [this](const std::string& line) { mLines.push_back(line); });
    }

    // The three lines every report starts with.
    Lines Head() const { return {"Input: " + mInput, "Output: " + mDir.path(), "Conversion: dds"}; }

    // Paths are formed by appending names straight onto mDir.path(), so that path ends with a
    // separator.
    TempDir mDir;
    std::string mInput;
    Lines mLines;
};

// With reset settings every switched group is off, so only the unconditional lines appear, and the
// check fills in the input and output extensions, "psd" coming from "pic.psd".
TEST_F(JobCheckTest, DefaultsPrintTheShortReportAndSettleTheJob) {
    JobCheckOutcome outcome = Run();
    EXPECT_TRUE(outcome.passed);
    // No watermark is enabled, so no font is loaded and there is nothing for the caller to
    // release.
    EXPECT_FALSE(outcome.watermarkFontLoaded);
    Lines expected = Head();
    expected.insert(expected.end(),
                    {"DDS BPP: 0", "Flip Horizontal: 0", "Flip Vertical: 0", "Greyscale: 0",
                     "Frame: none", "Watermark: none", "Filename Mask: %filename%.%ext%",
                     "File Timestamp: current", "Keep Subfolders: 1"});
    EXPECT_EQ(mLines, expected);
    EXPECT_EQ(State().CurrentInput, mInput);
    EXPECT_EQ(State().InputFolder, "");
    EXPECT_EQ(State().OutputFolder, mDir.path());
    EXPECT_EQ(State().InputExtension, "psd");
    EXPECT_EQ(State().OutputExtension, "dds");
}

TEST_F(JobCheckTest, WithoutDebugNothingIsPrinted) {
    EXPECT_TRUE(Run(false).passed);
    EXPECT_TRUE(mLines.empty());
}

// Turns on every switched group so each of its lines appears; the expected list fixes their order
// among the unconditional lines, which still print when their own switch is off (Flip Horizontal:
// 0).
TEST_F(JobCheckTest, EveryConditionalGroupInOrder) {
    ConversionSettings& s = Settings();
    s.DoImageRotation = 1;
    s.ImageRotationType = 1;
    s.ImageRotation = -90;
    s.ImageRotationBackColor = "FF0000";
    s.DoImageResize = 1;
    s.ImageWidth = 50;
    s.ImageWidthUnit = 1;
    s.ImageHeight = 60;
    s.ImageResizeType = 1;
    s.ImageResizeAlgorithm = 5;
    s.DoImageFlipVertical = 1;
    s.DoImageColorCorrection = 1;
    s.ImageBrightness = -100;
    s.ImageContrast = 100;
    s.ImageGamma = 2.5f;
    s.ImageInvert = 1;
    s.DoImageGreyscale = 1;
    s.DoImageThreshold = 1;
    s.ImageThreshold = 128;
    s.DoFrame = 1;
    s.SolidLeft = 1;
    s.SolidRight = 2;
    s.SolidTop = 3;
    s.SolidBottom = 4;
    s.SolidLeftColor = "111111";
    s.SolidRightColor = "222222";
    s.SolidTopColor = "333333";
    s.SolidBottomColor = "444444";
    s.SolidOpacity = 200;
    s.DoWatermark = 1;
    s.WmText = "Hello";
    s.WmFontLeading = 2;
    s.WmFontStyle = 3;
    s.WmFontEffect = 2;
    s.WmTextAntialiasing = 1;
    s.WmTextAlignment = 1;
    s.WmTextPadding = 4;
    s.WmTextBoundary = 1;
    s.WmTextPosition = 4;
    s.WmTextXOffset = -5;
    s.WmTextYOffset = 6;
    s.WmTextRotation = 45;
    s.WmTextSize = 3;  // a value without a token prints as nothing
    s.FilenameMask = "%filename%_%n%.%ext%";
    s.FileTimestamp = 2;
    s.CustomTimestamp = 1700000000;
    s.KeepSubfolders = 0;
    State().OutputExtension = "dds";

    JobCheckOutcome outcome = Run();
    EXPECT_TRUE(outcome.passed);
    // A passing text watermark loads its font during the check and the outcome says so; releasing
    // it here means the next test does not start with a font already loaded.
    EXPECT_TRUE(outcome.watermarkFontLoaded);
    if (outcome.watermarkFontLoaded) ReleaseWatermarkFont();
    // Font name, size, color, opacities and background come from the reset defaults and still
    // print. Width unit 1 prints "percent", while the height, whose unit is left at its default,
    // prints "pixels".
    Lines expected = Head();
    expected.insert(expected.end(), {"DDS BPP: 0",
                                     "Image Rotation Type: advanced",
                                     "Image Rotation: -90",
                                     "Image Rotation Back Color: FF0000",
                                     "Width: 50 percent",
                                     "Height: 60 pixels",
                                     "Keep Aspect Ratio: 0",
                                     "Image Resize Type: largeimages",
                                     "Image Resize Algorithm: lanczos",
                                     "Flip Horizontal: 0",
                                     "Flip Vertical: 1",
                                     "Brightness: -100",
                                     "Contrast: 100",
                                     "Gamma: 2.50",
                                     "Invert: 1",
                                     "Greyscale: 1",
                                     "Image Threshold: 128",
                                     "Frame: solid",
                                     "Frame left: 1",
                                     "Frame right: 2",
                                     "Frame top: 3",
                                     "Frame bottom: 4",
                                     "Frame left color: 111111",
                                     "Frame right color: 222222",
                                     "Frame top color: 333333",
                                     "Frame bottom color: 444444",
                                     "Frame opacity: 200",
                                     "Watermark: text",
                                     "Watermark text: Hello",
                                     "Watermark font: Arial",
                                     "Watermark font size: 14",
                                     "Watermark font leading: 2",
                                     "Watermark font color: FFFFFF",
                                     "Watermark font style: bolditalic",
                                     "Watermark font effect: strikethrought",
                                     "Watermark text antialiasing: 1",
                                     "Watermark text alignment: center",
                                     "Watermark text padding: 4",
                                     "Watermark text opacity: 255",
                                     "Watermark background color: 000000",
                                     "Watermark background opacity: 1",
                                     "Watermark boundary: frame",
                                     "Watermark position: middlecenter",
                                     "Watermark offset (x/y): -5/6",
                                     "Watermark rotation: 45",
                                     "Watermark size/mode: ",
                                     "Filename Mask: %filename%_%n%.%ext%",
                                     "File Timestamp: custom",
                                     "Custom Timestamp: 1700000000",
                                     "Keep Subfolders: 0"});
    EXPECT_EQ(mLines, expected);
}

// DoWatermark 2 selects an image watermark, whose lines replace every text-watermark line; the
// file must exist and be non-empty, as the failure cases show.
TEST_F(JobCheckTest, ImageWatermarkReplacesTheTextLines) {
    const std::string mark = mDir.file("mark.png");
    WriteFile(mark, "png");
    ConversionSettings& s = Settings();
    // Position 0 prints as "topleft", and the boundary line reads "image" here where the text case
    // printed "frame".
    s.DoWatermark = 2;
    s.WmImage = mark;
    s.WmImageGreyscale = 1;
    s.WmImageOpacity = 99;
    s.WmImagePosition = 0;
    s.WmImageXOffset = 1;
    s.WmImageYOffset = 2;
    s.WmImageRotation = 3;

    EXPECT_TRUE(Run().passed);
    Lines expected = Head();
    expected.insert(
        expected.end(),
        {"DDS BPP: 0", "Flip Horizontal: 0", "Flip Vertical: 0", "Greyscale: 0", "Frame: none",
         "Watermark: image", "Watermark image: " + mark, "Watermark greyscale: 1",
         "Watermark opacity: 99", "Watermark boundary: image", "Watermark position: topleft",
         "Watermark offset (x/y): 1/2", "Watermark rotation: 3", "Watermark size/mode: fixed",
         "Filename Mask: %filename%.%ext%", "File Timestamp: current", "Keep Subfolders: 1"});
    EXPECT_EQ(mLines, expected);
}

// A setting that fails its check: the report stops with the offending value
// on the line right above the error.
struct FailCase {
    // Shown as the parameter's name in test output through PrintTo below.
    const char* title;
    // Gets the fixture's folder path, which ends with a separator, and moves one value in State(),
    // Settings() or CommandLineInputs() away from the passing defaults.
    void (*arrange)(const std::string& dir);
    const char* lastValueLine;  // nullptr when the value line is the input's
    // The exact final line the report must end with, in both debug and silent runs.
    const char* error;
};
// Gives gtest a readable name for each parameter instead of a byte dump of the struct.
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.title;
}

class JobCheckFailureTest : public JobCheckTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(JobCheckFailureTest, StopsAtTheFailingValue) {
    GetParam().arrange(mDir.path());
    JobCheckOutcome outcome = Run();
    EXPECT_FALSE(outcome.passed);
    // ASSERT rather than EXPECT, so the size() - 2 index below is never reached on a report
    // shorter than two lines.
    ASSERT_GE(mLines.size(), 2u);
    EXPECT_EQ(mLines.back(), GetParam().error);
    if (GetParam().lastValueLine) {
        EXPECT_EQ(mLines[mLines.size() - 2], GetParam().lastValueLine);
    }

    // Without debug the error line is all there is.
    SetUp();
    // The first run may already have rewritten State (for example by moving the input), and SetUp
    // resets it, so the case is arranged again before the silent run.
    GetParam().arrange(mDir.path());
    EXPECT_FALSE(Run(false).passed);
    EXPECT_EQ(mLines, Lines{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    Checks, JobCheckFailureTest,
    ::testing::Values(FailCase{"InputWithoutExtension",
                               [](const std::string& d) {
                                   // The file exists and has contents but no extension, which is
                                   // enough to reject it as an input.
                                   WriteFile(d + "noext", "x");
                                   State().InputFolder = d + "noext";
                               },
                               nullptr, "Error: Invalid input file"},
                      FailCase{"InputMissing",
                               [](const std::string& d) { State().InputFolder = d + "gone.psd"; },
                               nullptr, "Error: Invalid input file"},
                      FailCase{"InputEmpty",
                               [](const std::string& d) {
                                   WriteFile(d + "empty.psd", "");
                                   State().InputFolder = d + "empty.psd";
                               },
                               nullptr, "Error: Invalid input file"},
                      FailCase{"InputNotAPicture",
                               [](const std::string& d) {
                                   WriteFile(d + "noext", "x");
                                   // Once CommandLineInputs is set, its entries are the inputs,
                                   // and each one is checked, so a bad second entry fails even
                                   // though the first is the fixture's valid picture.
                                   CommandLineInputs() = {d + "pic.psd", d + "noext"};
                               },
                               nullptr, "Error: Invalid input file"},
                      FailCase{"SecondInputMissing",
                               [](const std::string& d) {
                                   // A missing second input gets the same error as a missing
                                   // single input.
                                   CommandLineInputs() = {d + "pic.psd", d + "gone.psd"};
                               },
                               nullptr, "Error: Invalid input file"},
                      FailCase{"OutputAboveTheProgram",
                               [](const std::string&) { State().OutputFolder = "../x"; },
                               "Output: ../x", "Error: Incorrect output folder"},
                      FailCase{"OutputMissing",
                               [](const std::string& d) { State().OutputFolder = d + "missing"; },
                               nullptr, "Error: Invalid output folder"},
                      FailCase{"OutputIsAFile",
                               [](const std::string& d) { State().OutputFolder = d + "pic.psd"; },
                               nullptr, "Error: Invalid output folder"},
                      FailCase{"ConversionInCapitals",
                               [](const std::string&) { State().OutputExtension = "DDS"; },
                               "Conversion: DDS", "Error: Invalid conversion type"},
                      FailCase{"ConversionOtherFormat",
                               [](const std::string&) { State().OutputExtension = "png"; },
                               "Conversion: png", "Error: Invalid conversion type"},
                      FailCase{"DdsBpp24", [](const std::string&) { Settings().DdsBpp = 24; },
                               "DDS BPP: 24", "Error: Invalid dds-bpp value"},
                      FailCase{"WidthZero",
                               [](const std::string&) {
                                   // Height is made valid so that only the width fails; the width
                                   // is checked as soon as its line is printed, before the height
                                   // line appears.
                                   Settings().DoImageResize = 1;
                                   Settings().ImageHeight = 10;
                               },
                               "Width: 0 pixels", "Error: Invalid width value"},
                      FailCase{"HeightMissing",
                               [](const std::string&) {
                                   // Width is valid here, so the check passes the width line and
                                   // stops right after "Height: 0 pixels".
                                   Settings().DoImageResize = 1;
                                   Settings().ImageWidth = 100;
                               },
                               "Height: 0 pixels", "Error: Invalid height value"},
                      FailCase{"Brightness101",
                               [](const std::string&) {
                                   Settings().DoImageColorCorrection = 1;
                                   // Brightness and contrast accept -100 to 100; 101 is one past
                                   // the top end.
                                   Settings().ImageBrightness = 101;
                               },
                               "Brightness: 101", "Error: Invalid brightness value"},
                      FailCase{"ContrastMinus101",
                               [](const std::string&) {
                                   Settings().DoImageColorCorrection = 1;
                                   Settings().ImageContrast = -101;
                               },
                               "Contrast: -101", "Error: Invalid contrast value"},
                      FailCase{"Gamma10",
                               [](const std::string&) {
                                   Settings().DoImageColorCorrection = 1;
                                   // Gamma accepts 0.01 to 9.99, so 10 is just outside, and its
                                   // line shows two decimals.
                                   Settings().ImageGamma = 10.0f;
                               },
                               "Gamma: 10.00", "Error: Invalid gamma value"},
                      FailCase{"GammaJustBelow",
                               [](const std::string&) {
                                   Settings().DoImageColorCorrection = 1;
                                   // 0.0099 prints rounded as "0.01" yet still fails, so the check
                                   // uses the stored float, not the rounded text.
                                   Settings().ImageGamma = 0.0099f;
                               },
                               "Gamma: 0.01", "Error: Invalid gamma value"},
                      FailCase{"GammaNotANumber",
                               [](const std::string&) {
                                   Settings().DoImageColorCorrection = 1;
                                   // NaN matches no range, so it fails too; only the error line is
                                   // compared because the printed value line is not pinned down
                                   // here.
                                   Settings().ImageGamma = std::numeric_limits<float>::quiet_NaN();
                               },
                               nullptr, "Error: Invalid gamma value"},
                      FailCase{"WatermarkFontUnloadable",
                               [](const std::string&) {
                                   Settings().DoWatermark = 1;
                                   // A font size of 0 cannot be loaded; the error comes after the
                                   // last watermark line, so the font is loaded only after every
                                   // watermark value has been printed.
                                   Settings().WmFontSize = 0;
                               },
                               "Watermark size/mode: fixed", "Error: Invalid watermark font"},
                      FailCase{"WatermarkImageMissing",
                               [](const std::string& d) {
                                   Settings().DoWatermark = 2;
                                   // A missing image fails at the same point as the font, after
                                   // the size/mode line.
                                   Settings().WmImage = d + "none.png";
                               },
                               "Watermark size/mode: fixed", "Error: Invalid watermark image"},
                      FailCase{"WatermarkImageEmpty",
                               [](const std::string& d) {
                                   WriteFile(d + "empty.png", "");
                                   Settings().DoWatermark = 2;
                                   Settings().WmImage = d + "empty.png";
                               },
                               nullptr, "Error: Invalid watermark image"},
                      FailCase{"WatermarkImageIsAFolder",
                               [](const std::string& d) {
                                   // A folder is not accepted as a watermark image even though the
                                   // path exists.
                                   Settings().DoWatermark = 2;
                                   Settings().WmImage = d;
                               },
                               nullptr, "Error: Invalid watermark image"}));

struct PassCase {
    const char* title;
    // Unlike FailCase, needs no folder path; it only sets values in State() or Settings().
    void (*arrange)();
};
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.title;
}

class JobCheckBoundaryTest : public JobCheckTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(JobCheckBoundaryTest, Passes) {
    GetParam().arrange();
    // On failure the last reported line, the error, is added to the message to show which check
    // refused the value.
    EXPECT_TRUE(Run().passed) << (mLines.empty() ? "" : mLines.back());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, JobCheckBoundaryTest,
    ::testing::Values(PassCase{"DdsBpp32", [] { Settings().DdsBpp = 32; }},
                      PassCase{"LowerCaseConversion", [] { State().OutputExtension = "dds"; }},
                      PassCase{"GammaLowest",
                               [] {
                                   Settings().DoImageColorCorrection = 1;
                                   Settings().ImageGamma = 0.01f;
                               }},
                      PassCase{"GammaHighest",
                               [] {
                                   Settings().DoImageColorCorrection = 1;
                                   Settings().ImageGamma = 9.99f;
                               }},
                      PassCase{"RangeEnds",
                               [] {
                                   Settings().DoImageColorCorrection = 1;
                                   Settings().ImageBrightness = -100;
                                   Settings().ImageContrast = 100;
                               }},
                      // Out-of-range values are only checked when their switch is on.
                      PassCase{"UncheckedWhenSwitchedOff", [] {
                                   // Each of these would fail if its switch were on; with resize,
                                   // color correction and watermark off, none is checked, and no
                                   // font load is tried for the zero size.
                                   Settings().ImageBrightness = 500;
                                   Settings().ImageGamma = 0.0f;
                                   Settings().ImageWidth = 0;
                                   Settings().WmFontSize = 0;
                               }}));

// Relative output folders are resolved below ProgramFolder and end with one separator, however the
// name is written.
TEST_F(JobCheckTest, RelativeOutputFolderHangsBelowTheProgramFolder) {
    std::filesystem::create_directory(mDir.path() + "out");
    for (const char* given : {"out", "./out", "out/"}) {
        // Each form needs a fresh fixture, because a passing check rewrites OutputFolder to its
        // absolute form.
        SetUp();
        std::filesystem::create_directory(mDir.path() + "out");
        State().OutputFolder = given;
        EXPECT_TRUE(Run().passed) << given;
        // The report shows the folder as typed; only the stored value is resolved.
        EXPECT_EQ(mLines[1], std::string("Output: ") + given);  // shown as given
        EXPECT_EQ(State().OutputFolder, mDir.path() + "out/") << given;
    }
}

// A folder is an input (every PSD below it), and so is each -i of several:
// a line and a check for each, the first settling where outputs go when no
// output folder is given.
TEST_F(JobCheckTest, FoldersAndSeveralInputsPass) {
    // A folder named like a picture is taken as a folder input, not a file.
    std::filesystem::create_directory(mDir.path() + "tree.psd");
    const std::string folder = mDir.path() + "tree.psd";
    // Each entry is reported on its own Input line in order; the first becomes CurrentInput and,
    // with no output folder given, decides where outputs go.
    CommandLineInputs() = {folder, mInput};
    State().OutputFolder.clear();
    EXPECT_TRUE(Run().passed);
    EXPECT_EQ(Lines(mLines.begin(), mLines.begin() + 3),
              (Lines{"Input: " + folder, "Input: " + mInput, "Output: " + folder + "/"}));
    EXPECT_EQ(State().CurrentInput, folder);
    // The output folder is the folder input itself, with a separator appended.
    EXPECT_EQ(State().OutputFolder, folder + "/");
}

TEST_F(JobCheckTest, NoOutputFolderMeansTheInputFilesFolder) {
    // With no output folder the input file's own folder is used, which here is the temporary
    // folder with its trailing separator.
    State().OutputFolder.clear();
    EXPECT_TRUE(Run().passed);
    EXPECT_EQ(mLines[1], "Output: " + mDir.path());
    EXPECT_EQ(State().OutputFolder, mDir.path());
}

// A relative input is opened through the working folder, so its output goes
// there too rather than below the program's folder.
TEST_F(JobCheckTest, RelativeInputWithoutOutputFolderWritesBesideTheInput) {
    std::filesystem::create_directory(mDir.path() + "sub");
    WriteFile(mDir.path() + "sub/in.psd", "x");
    // The working folder is process-wide, so it is saved here and restored at the end; only EXPECT
    // checks are used in between, so the restore is always reached.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(mDir.path());
    // A program folder that does not exist shows that relative inputs are not resolved against it.
    State().ProgramFolder = "/nonexistent-program-folder/";
    State().InputFolder = "sub/in.psd";
    State().OutputFolder.clear();
    EXPECT_TRUE(Run().passed);
    // The report prints the input's relative folder; the stored OutputFolder is then made absolute
    // against the working folder.
    EXPECT_EQ(mLines[1], "Output: sub/");  // shown before it is made absolute
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(State().OutputFolder, cwd + "/sub/");

    // A bare file name has no folder part, so its output goes to the working folder itself, again
    // with one trailing separator.
    SetUp();
    State().ProgramFolder = "/nonexistent-program-folder/";
    State().InputFolder = "pic.psd";
    State().OutputFolder.clear();
    EXPECT_TRUE(Run().passed);
    EXPECT_EQ(State().OutputFolder, cwd + "/");
    std::filesystem::current_path(saved);
}

}  // namespace
}  // namespace vantor
