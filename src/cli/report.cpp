/*
 * Validates a conversion job before it runs and, in debug mode, prints what the job is about to
 * do. One ordered table pairs each printed setting with an optional check. CheckJobWithReport
 * walks that table, skips rows whose condition is false, prints each label and value when
 * debugging, and stops at the first failing check after printing its error line. Several checks
 * write back into the shared ConversionState (the first input, the absolute output folder, the
 * default extensions), and later rows read what earlier ones wrote, so the row order is part of
 * the logic. The outcome also records whether the watermark font was loaded, so the caller can
 * release it even when a later check fails.
 */
#include "cli/report.h"

#include <charconv>
#include <vector>

#include "cli/options.h"
#include "core/settings.h"
#include "core/state.h"
#include "engine/input_selection.h"
#include "engine/naming.h"
#include "engine/watermark.h"
#include "formats/catalogue.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vantor {
namespace {

using Check = const char* (*)(JobCheckOutcome&);  // the error line, or nullptr when passed

// One line of the report. A row whose condition returns false is neither printed nor checked. Rows
// that give only label, value and condition leave check, values and checkValue null.
struct ReportRow {
    const char* label;
    // Used only when values is null; the loop never calls it for a multi-value row.
    std::string (*value)();
    bool (*condition)();
    // Runs after the row's line is printed, so debug output shows the value that failed.
    Check check = nullptr;
    // A row of several values (the inputs): a line and a check for each.
    std::vector<std::string> (*values)() = nullptr;
    // Required whenever values is set, because the loop calls it for each value without testing it
    // for null.
    const char* (*checkValue)(const std::string&, JobCheckOutcome&) = nullptr;
};

// Read-only access to the shared settings for the value lambdas and the checks.
const ConversionSettings& S() {
    return Settings();
}

std::string Number(long long value) {
    return std::to_string(value);
}
// Vocabulary rows print the token a value stands for instead of the bare number.
std::string Token(Vocabulary vocabulary, int32_t value) {
    return ValueToToken(vocabulary, value);
}

// Prints exactly two decimals, so 2.2f gives "2.20". If the conversion fails, the line shows an
// empty value.
std::string TwoDecimals(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// Value and unit as one string: the number, a space, then the unit's token.
std::string Size(int32_t value, int8_t unit) {
    return Number(value) + " " + Token(VocSizeUnit, unit);
}

// The folder an input names: a folder itself, or the folder a file is in.
std::string OwnFolder(const std::string& input) {
    // A folder gets a trailing slash; for a file, FolderPart supplies the folder it is in.
    return QueryPath(input).kind == PathInfo::Folder ? WithTrailingSlash(input) : FolderPart(input);
}

// The output folder as the user gave it, or the input's folder as the input
// path names it, before either is made absolute.
std::string OutputAsGiven() {
    const ConversionState& state = State();
    // Read when the Output row prints. That is after CheckInputFile has set CurrentInput and
    // before CheckOutputFolder replaces OutputFolder with its absolute form.
    return state.OutputFolder.empty() ? OwnFolder(state.CurrentInput) : state.OutputFolder;
}

std::string ConversionAsDefaulted() {
    const ConversionState& state = State();
    // Shows the first output format when none was chosen, which is the same default
    // CheckConversionType stores right after this line prints.
    return state.OutputExtension.empty() ? OutputFormatList().front() : state.OutputExtension;
}

// The folder the output goes to when no output option was given: the input
// file's own folder. A relative input is found through the working folder,
// so that is where its folder is too.
std::string InputFileFolder() {
    return InputOwnFolder(State().CurrentInput);
}

// The paths given with -i, in order; a job set up with only InputFolder
// (one input, as the record holds it) has that one, even when it is empty.
std::vector<std::string> GivenInputs() {
    if (!CommandLineInputs().empty()) return CommandLineInputs();
    // Built by value before the checks run, so CheckInputFile clearing InputFolder does not change
    // the list being walked.
    return {State().InputFolder};
}

// --- checks, in the order the job is validated ---

// Each input is a folder (every PSD below it goes in), or a file that is
// there and not empty. The first input settles CurrentInput, whose folder is
// the output folder when none is given.
const char* CheckInputFile(const std::string& path, JobCheckOutcome&) {
    ConversionState& state = State();
    // Cleared at each input, so once the Input row has run, InputFolder is empty whatever it held.
    state.InputFolder.clear();
    // Standard output keeps its fixed line; the reason goes to standard error.
    auto refused = [&path](const char* why) {
        ConsoleWriteError(path + ": " + why);
        return "Error: Invalid input file";
    };
    const PathInfo info = QueryPath(path);
    // True until some input has set CurrentInput. An input refused for lacking an extension does
    // not set it, so the next input still can.
    const bool first = state.CurrentInput.empty();
    if (info.kind == PathInfo::Folder) {
        if (first) state.CurrentInput = path;
        return nullptr;
    }
    // Any file path without an extension is refused. The reason says "no such file" when the path
    // is missing, otherwise "is not a PSD or PSB file".
    if (ExtensionOf(path).empty())
        return refused(info.kind == PathInfo::Missing ? "no such file"
                                                      : "is not a PSD or PSB file");
    // Set before the existence and size tests, so a missing or empty first file still names
    // CurrentInput when the job stops.
    if (first) state.CurrentInput = path;
    if (info.kind == PathInfo::Missing) return refused("no such file");
    // A size of 0 is refused; a folder never reaches this test.
    if (info.size <= 0) return refused("is empty");
    return nullptr;
}

const char* CheckOutputFolder(JobCheckOutcome&) {
    ConversionState& state = State();
    std::string folder = state.OutputFolder.empty() ? InputFileFolder() : state.OutputFolder;
    // Any folder starting with ".." is refused before it is joined to anything; this covers
    // "../out" and also "..data".
    if (StartsWith(folder, "..")) return "Error: Incorrect output folder";
    if (!StartsWith(folder, "/")) {
        // Relative folders hang below the program's folder, not the working folder.
        if (StartsWith(folder, "./")) folder.erase(0, 2);
        // With ProgramFolder "/opt/app/", both "./out" and "out" become "/opt/app/out", which then
        // gains a trailing slash.
        folder = state.ProgramFolder + folder;
    }
    // Stored back before the existence test, so the state holds the absolute form even when the
    // check fails, and later rows and the run use that form.
    state.OutputFolder = WithTrailingSlash(folder);
    if (!FolderExists(state.OutputFolder)) return "Error: Invalid output folder";
    return nullptr;
}

const char* CheckConversionType(JobCheckOutcome&) {
    ConversionState& state = State();
    // Defaults are filled here so later rows, starting with the ConvertsToDds condition of the DDS
    // BPP row, see a concrete extension.
    if (state.InputExtension.empty()) state.InputExtension = InputFormatList().front();
    if (state.OutputExtension.empty()) state.OutputExtension = OutputFormatList().front();
    // Only the output extension is tested against its list.
    return IsOutputFormat(state.OutputExtension) ? nullptr : "Error: Invalid conversion type";
}

const char* CheckDdsBpp(JobCheckOutcome&) {
    return IsAllowedBpp("dds", S().DdsBpp) ? nullptr : "Error: Invalid dds-bpp value";
}

const char* CheckWidth(JobCheckOutcome&) {
    // Any non-zero width passes; only 0 is refused. The height check below follows the same rule.
    return S().ImageWidth != 0 ? nullptr : "Error: Invalid width value";
}

const char* CheckHeight(JobCheckOutcome&) {
    return S().ImageHeight != 0 ? nullptr : "Error: Invalid height value";
}

bool InPercentRange(int32_t value) {
    // Inclusive bounds: -100 and 100 pass, 101 fails.
    return value >= -100 && value <= 100;
}

const char* CheckBrightness(JobCheckOutcome&) {
    return InPercentRange(S().ImageBrightness) ? nullptr : "Error: Invalid brightness value";
}

const char* CheckContrast(JobCheckOutcome&) {
    return InPercentRange(S().ImageContrast) ? nullptr : "Error: Invalid contrast value";
}

const char* CheckGamma(JobCheckOutcome&) {
    const float gamma = S().ImageGamma;
    // Inclusive bounds. A NaN gamma fails because both comparisons are false.
    return gamma >= 0.01f && gamma <= 9.99f ? nullptr : "Error: Invalid gamma value";
}

const char* CheckWatermarkFont(JobCheckOutcome& outcome) {
    // The font is loaded as part of the check. The flag tells the caller a release is owed, even
    // when a later row fails.
    if (!LoadWatermarkFont()) return "Error: Invalid watermark font";
    outcome.watermarkFontLoaded = true;
    return nullptr;
}

const char* CheckWatermarkImage(JobCheckOutcome&) {
    const PathInfo info = QueryPath(S().WmImage);
    // Needs an existing regular file with at least one byte; a folder or a missing path fails.
    return info.kind == PathInfo::File && info.size > 0 ? nullptr
                                                        : "Error: Invalid watermark image";
}

// --- conditions ---

bool Always() {
    // Rows with this condition are printed and checked on every run.
    return true;
}
bool ConvertsToDds() {
    // Reliable only after CheckConversionType has filled a default extension, which the row order
    // ensures.
    return State().OutputExtension == "dds";
}
bool Rotates() {
    return S().DoImageRotation != 0;
}
bool Resizes() {
    return S().DoImageResize != 0;
}
bool CorrectsColor() {
    return S().DoImageColorCorrection != 0;
}
bool Thresholds() {
    return S().DoImageThreshold != 0;
}
bool SolidFrame() {
    // Only frame value 1 shows the four sides, colours and opacity; any other value prints the
    // Frame line alone.
    return S().DoFrame == 1;
}
bool TextWatermark() {
    // Value 1 selects the text watermark rows and 2 the image rows; any other value prints only
    // the Watermark line.
    return S().DoWatermark == 1;
}
bool ImageWatermark() {
    return S().DoWatermark == 2;
}
bool CustomTime() {
    // Only value 2 prints the custom timestamp.
    return S().FileTimestamp == 2;
}

// Every line of the report in the order printed, with the check that follows it.
// clang-format off
const ReportRow kReport[] = {
    {"Input: ", nullptr, Always, nullptr, GivenInputs, CheckInputFile},
    {"Output: ", OutputAsGiven, Always, CheckOutputFolder},
    {"Conversion: ", ConversionAsDefaulted, Always, CheckConversionType},
    {"DDS BPP: ", [] { return Number(S().DdsBpp); }, ConvertsToDds, CheckDdsBpp},

    {"Image Rotation Type: ", [] { return Token(VocRotationType, S().ImageRotationType); },
     Rotates},
    {"Image Rotation: ", [] { return Number(S().ImageRotation); }, Rotates},
    {"Image Rotation Back Color: ", [] { return S().ImageRotationBackColor; }, Rotates},

    {"Width: ", [] { return Size(S().ImageWidth, S().ImageWidthUnit); }, Resizes, CheckWidth},
    {"Height: ", [] { return Size(S().ImageHeight, S().ImageHeightUnit); }, Resizes, CheckHeight},
    {"Keep Aspect Ratio: ", [] { return Number(S().KeepAspectRatio); }, Resizes},
    {"Image Resize Type: ", [] { return Token(VocResizeType, S().ImageResizeType); }, Resizes},
    {"Image Resize Algorithm: ", [] { return Token(VocResizeAlgorithm, S().ImageResizeAlgorithm); },
     Resizes},
    {"Flip Horizontal: ", [] { return Number(S().DoImageFlipHorizontal); }, Always},
    {"Flip Vertical: ", [] { return Number(S().DoImageFlipVertical); }, Always},

    {"Brightness: ", [] { return Number(S().ImageBrightness); }, CorrectsColor, CheckBrightness},
    {"Contrast: ", [] { return Number(S().ImageContrast); }, CorrectsColor, CheckContrast},
    {"Gamma: ", [] { return TwoDecimals(S().ImageGamma); }, CorrectsColor, CheckGamma},
    {"Invert: ", [] { return Number(S().ImageInvert); }, CorrectsColor},
    {"Greyscale: ", [] { return Number(S().DoImageGreyscale); }, Always},
    {"Image Threshold: ", [] { return Number(S().ImageThreshold); }, Thresholds},

    {"Frame: ", [] { return Token(VocFrame, S().DoFrame); }, Always},
    {"Frame left: ", [] { return Number(S().SolidLeft); }, SolidFrame},
    {"Frame right: ", [] { return Number(S().SolidRight); }, SolidFrame},
    {"Frame top: ", [] { return Number(S().SolidTop); }, SolidFrame},
    {"Frame bottom: ", [] { return Number(S().SolidBottom); }, SolidFrame},
    {"Frame left color: ", [] { return S().SolidLeftColor; }, SolidFrame},
    {"Frame right color: ", [] { return S().SolidRightColor; }, SolidFrame},
    {"Frame top color: ", [] { return S().SolidTopColor; }, SolidFrame},
    {"Frame bottom color: ", [] { return S().SolidBottomColor; }, SolidFrame},
    {"Frame opacity: ", [] { return Number(S().SolidOpacity); }, SolidFrame},

    {"Watermark: ", [] { return Token(VocWatermark, S().DoWatermark); }, Always},
    {"Watermark text: ", [] { return S().WmText; }, TextWatermark},
    {"Watermark font: ", [] { return S().WmFont; }, TextWatermark},
    {"Watermark font size: ", [] { return Number(S().WmFontSize); }, TextWatermark},
    {"Watermark font leading: ", [] { return Number(S().WmFontLeading); }, TextWatermark},
    {"Watermark font color: ", [] { return S().WmFontColor; }, TextWatermark},
    {"Watermark font style: ", [] { return Token(VocFontStyle, S().WmFontStyle); }, TextWatermark},
    {"Watermark font effect: ", [] { return Token(VocFontEffect, S().WmFontEffect); },
     TextWatermark},
    {"Watermark text antialiasing: ", [] { return Number(S().WmTextAntialiasing); }, TextWatermark},
    {"Watermark text alignment: ", [] { return Token(VocTextAlignment, S().WmTextAlignment); },
     TextWatermark},
    {"Watermark text padding: ", [] { return Number(S().WmTextPadding); }, TextWatermark},
    {"Watermark text opacity: ", [] { return Number(S().WmTextOpacity); }, TextWatermark},
    {"Watermark background color: ", [] { return S().WmBackColor; }, TextWatermark},
    {"Watermark background opacity: ", [] { return Number(S().WmBackOpacity); }, TextWatermark},
    {"Watermark boundary: ", [] { return Token(VocBoundary, S().WmTextBoundary); }, TextWatermark},
    {"Watermark position: ", [] { return Token(VocPosition, S().WmTextPosition); }, TextWatermark},
    {"Watermark offset (x/y): ",
     [] { return Number(S().WmTextXOffset) + "/" + Number(S().WmTextYOffset); }, TextWatermark},
    {"Watermark rotation: ", [] { return Number(S().WmTextRotation); }, TextWatermark},
    {"Watermark size/mode: ", [] { return Token(VocWmSize, S().WmTextSize); }, TextWatermark,
     CheckWatermarkFont},

    {"Watermark image: ", [] { return S().WmImage; }, ImageWatermark},
    {"Watermark greyscale: ", [] { return Number(S().WmImageGreyscale); }, ImageWatermark},
    {"Watermark opacity: ", [] { return Number(S().WmImageOpacity); }, ImageWatermark},
    {"Watermark boundary: ", [] { return Token(VocBoundary, S().WmImageBoundary); },
     ImageWatermark},
    {"Watermark position: ", [] { return Token(VocPosition, S().WmImagePosition); },
     ImageWatermark},
    {"Watermark offset (x/y): ",
     [] { return Number(S().WmImageXOffset) + "/" + Number(S().WmImageYOffset); }, ImageWatermark},
    {"Watermark rotation: ", [] { return Number(S().WmImageRotation); }, ImageWatermark},
    {"Watermark size/mode: ", [] { return Token(VocWmSize, S().WmImageSize); }, ImageWatermark,
     CheckWatermarkImage},

    {"Filename Mask: ", [] { return S().FilenameMask; }, Always},
    {"File Timestamp: ", [] { return Token(VocFileTimestamp, S().FileTimestamp); }, Always},
    {"Custom Timestamp: ", [] { return Number(S().CustomTimestamp); }, CustomTime},
    {"Keep Subfolders: ", [] { return Number(S().KeepSubfolders); }, Always},
};
// clang-format on

}  // namespace

// Rows are taken strictly in table order. At the first error it prints that error line, whatever
// debug is, and returns with passed false. Passed becomes true only when every applicable check
// returned nullptr.
JobCheckOutcome CheckJobWithReport(bool debug, const LineSink& print) {
    JobCheckOutcome outcome;
    for (const ReportRow& row : kReport) {
        if (!row.condition()) continue;
        // The Input row prints and checks each given path in turn, so debug output stops at the
        // first refused path.
        if (row.values) {
            for (const std::string& value : row.values()) {
                if (debug) print(row.label + value);
                if (const char* error = row.checkValue(value, outcome)) {
                    print(error);
                    // watermarkFontLoaded keeps whatever an earlier row set, so the caller can
                    // still release the font.
                    return outcome;
                }
            }
            continue;
        }
        if (debug) print(std::string(row.label) + row.value());
        // Rows without a check are only printed.
        if (!row.check) continue;
        if (const char* error = row.check(outcome)) {
            print(error);
            return outcome;
        }
    }
    outcome.passed = true;
    return outcome;
}

}  // namespace vantor
