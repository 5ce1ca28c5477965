/*
 * Maps command-line parameters and the [CLI] group of a profile file onto program state through
 * the single kOptions table. ParseCommandLine walks the parameters and finds each row by its
 * upper-cased name. It then fetches the value from after '=' or from the next parameter, joins and
 * unquotes text, and hands it to ApplyOption. ReadCommandLineProfile sends each profile entry
 * through the same ApplyOption with no flags, so both sources store values identically.
 * ApplyOption writes into State(), the caller's flags, or a settings field plus its companion, and
 * CommandLineInputs collects every input path across one parse.
 */
#include "cli/options.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <span>
#include <type_traits>

#include "core/ini.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/text.h"

namespace vantor {
namespace {

using CS = ConversionSettings;

// Error texts that ParseCommandLine returns; the profile one comes only from a --PROFILE whose
// file is empty-named or fails to load.
constexpr const char* kIncorrectParameters = "Incorrect number of parameters";
constexpr const char* kInvalidProfile = "Invalid profile file";

// Decides how ParseCommandLine fetches and cleans a value and how ApplyOption converts it; Flag
// rows take no value at all, so the loop index does not move past one.
enum class ValueKind {
    Text,          // quoted pieces are joined back, then quotes removed
    TextUnjoined,  // quotes removed, never joined
    Integer,
    Decimal,
    Token,
    Flag,  // presence alone sets the field
};

// Where a value goes when it is not a settings field.
enum class Target {
    // Only Setting reaches the field, kind conversion and companion in ApplyOption; every other
    // target returns before them.
    Setting,
    InputPath,
    OutputFolder,
    OutputExtension,
    Profile,
    Debug,
    Quiet,
    Pause
};

// FindOption hides ProfileOnly rows from the command line and CommandLineOnly rows from profiles,
// which lets two names share one field, as the solid-opacity pair below does.
enum class Scope { Everywhere, CommandLineOnly, ProfileOnly };

struct OptionRow {
    // FindOption compares exactly against an already upper-cased name, so a lower-case entry here
    // could never match.
    const char* name;  // upper case
    const char* shortName = nullptr;
    ValueKind kind = ValueKind::Integer;
    // Rows with a non-Setting target leave this null; OptionTable copies it only for Setting rows.
    FieldRef field = static_cast<int32_t CS::*>(nullptr);
    Vocabulary vocabulary = {};                        // read for token options only
    // ApplyOption stores companionValue here after the main value, whatever that value was:
    // --WIDTH=0 still sets DoImageResize to 1, --WM-IMAGE sets DoWatermark to 2 while --WM-TEXT
    // sets it to 1.
    std::optional<FieldRef> companion = std::nullopt;  // switched on with the option
    int8_t companionValue = 1;
    // What a Flag row stores on presence; --NO-SUBFOLDERS uses 0 to switch KeepSubfolders off.
    int8_t flagValue = 1;
    Target target = Target::Setting;
    Scope scope = Scope::Everywhere;
    // Used only by ReadCommandLineProfile; command-line text is trimmed of quotes in
    // ParseCommandLine instead.
    const char* profileTrim = " ";  // what a profile value of a text option is trimmed of
};

using K = ValueKind;

// The whole option table. The help text shows a few of these in lower case.
// clang-format off
const OptionRow kOptions[] = {
    {.name = "--INPUT", .shortName = "-I", .kind = K::Text, .target = Target::InputPath,
     .scope = Scope::CommandLineOnly},
    {.name = "--OUTPUT", .shortName = "-O", .kind = K::Text, .target = Target::OutputFolder,
     .scope = Scope::CommandLineOnly},
    {.name = "--CONVERSION", .shortName = "-C", .kind = K::TextUnjoined,
     .target = Target::OutputExtension, .scope = Scope::CommandLineOnly},

    {.name = "--DDS-LOAD-AS", .kind = K::Token, .field = &CS::DdsLoadAs,
     .vocabulary = VocDdsLoadAs},
    {.name = "--RAW-LOAD-AS", .kind = K::Token, .field = &CS::RawLoadAs,
     .vocabulary = VocRawLoadAs},
    {.name = "--GIF-FRAME-LOADING", .kind = K::Token, .field = &CS::GifFrameLoading,
     .vocabulary = VocFrameLoading},
    {.name = "--ICO-FRAME-LOADING", .kind = K::Token, .field = &CS::IcoFrameLoading,
     .vocabulary = VocFrameLoading},
    {.name = "--TIFF-FRAME-LOADING", .kind = K::Token, .field = &CS::TiffFrameLoading,
     .vocabulary = VocFrameLoading},
    {.name = "--RAW-HEADER-SIZE", .field = &CS::RawHeaderSize},
    {.name = "--RAW-WIDTH", .field = &CS::RawImageWidth},
    {.name = "--RAW-HEIGHT", .field = &CS::RawImageHeight},
    {.name = "--RAW-TONE-MAPPING", .kind = K::Token, .field = &CS::RawToneMapping,
     .vocabulary = VocToneMapping},

    {.name = "--BMP-BPP", .field = &CS::BmpBpp},
    {.name = "--DDS-BPP", .field = &CS::DdsBpp},
    {.name = "--EXR-BPP", .field = &CS::ExrBpp},
    {.name = "--GIF-BPP", .field = &CS::GifBpp},
    {.name = "--HDR-BPP", .field = &CS::HdrBpp},
    {.name = "--ICO-BPP", .field = &CS::IcoBpp},
    {.name = "--J2K-BPP", .field = &CS::J2kBpp},
    {.name = "--JNG-BPP", .field = &CS::JngBpp},
    {.name = "--JP2-BPP", .field = &CS::Jp2Bpp},
    {.name = "--JPG-BPP", .field = &CS::JpgBpp},
    {.name = "--JXR-BPP", .field = &CS::JxrBpp},
    {.name = "--PBM-BPP", .field = &CS::PbmBpp},
    {.name = "--PCX-BPP", .field = &CS::PcxBpp},
    {.name = "--PFM-BPP", .field = &CS::PfmBpp},
    {.name = "--PGM-BPP", .field = &CS::PgmBpp},
    {.name = "--PNG-BPP", .field = &CS::PngBpp},
    {.name = "--PPM-BPP", .field = &CS::PpmBpp},
    {.name = "--PSD-BPP", .field = &CS::PsdBpp},
    {.name = "--TGA-BPP", .field = &CS::TgaBpp},
    {.name = "--TIFF-BPP", .field = &CS::TiffBpp},
    {.name = "--WBMP-BPP", .field = &CS::WbmpBpp},
    {.name = "--WEBP-BPP", .field = &CS::WebpBpp},
    {.name = "--XPM-BPP", .field = &CS::XpmBpp},

    {.name = "--BMP-COMPRESSION", .kind = K::Token, .field = &CS::BmpCompression,
     .vocabulary = VocCompression},
    {.name = "--EXR-COMPRESSION", .kind = K::Token, .field = &CS::ExrCompression,
     .vocabulary = VocCompression},
    {.name = "--PNG-COMPRESSION", .kind = K::Token, .field = &CS::PngCompression,
     .vocabulary = VocCompression},
    {.name = "--TGA-COMPRESSION", .kind = K::Token, .field = &CS::TgaCompression,
     .vocabulary = VocCompression},
    {.name = "--TIFF-COMPRESSION", .kind = K::Token, .field = &CS::TiffCompression,
     .vocabulary = VocCompression},
    {.name = "--BMP-COLOR-TABLE", .kind = K::Token, .field = &CS::BmpColorTable,
     .vocabulary = VocColorTable},
    {.name = "--TIFF-COLOR-MODEL", .kind = K::Token, .field = &CS::TiffColorModel,
     .vocabulary = VocColorModel},
    {.name = "--JPG-QUALITY", .field = &CS::JpgQuality},
    {.name = "--JPG-CHROMA", .kind = K::Token, .field = &CS::JpgChroma, .vocabulary = VocJpgChroma},
    {.name = "--JPG-SAVE-AS", .kind = K::Token, .field = &CS::JpgSaveAs,
     .vocabulary = VocJpgSaveAs},
    {.name = "--PNG-INTERLACED", .kind = K::Flag, .field = &CS::PngInterlaced},

    {.name = "--ROTATION-TYPE", .kind = K::Token, .field = &CS::ImageRotationType,
     .vocabulary = VocRotationType},
    {.name = "--ROTATION", .field = &CS::ImageRotation, .companion = &CS::DoImageRotation},
    {.name = "--ROTATION-BACK-COLOR", .kind = K::Text, .field = &CS::ImageRotationBackColor},
    {.name = "--WIDTH", .field = &CS::ImageWidth, .companion = &CS::DoImageResize},
    {.name = "--HEIGHT", .field = &CS::ImageHeight, .companion = &CS::DoImageResize},
    {.name = "--WIDTH-UNIT", .kind = K::Token, .field = &CS::ImageWidthUnit,
     .vocabulary = VocSizeUnit},
    {.name = "--HEIGHT-UNIT", .kind = K::Token, .field = &CS::ImageHeightUnit,
     .vocabulary = VocSizeUnit},
    {.name = "--KEEP-ASPECT-RATIO", .kind = K::Flag, .field = &CS::KeepAspectRatio},
    {.name = "--RESIZE-TYPE", .kind = K::Token, .field = &CS::ImageResizeType,
     .vocabulary = VocResizeType},
    {.name = "--RESIZE-ALGORITHM", .kind = K::Token, .field = &CS::ImageResizeAlgorithm,
     .vocabulary = VocResizeAlgorithm},
    {.name = "--FLIP-HORIZONTAL", .kind = K::Flag, .field = &CS::DoImageFlipHorizontal},
    {.name = "--FLIP-VERTICAL", .kind = K::Flag, .field = &CS::DoImageFlipVertical},

    {.name = "--BRIGHTNESS", .field = &CS::ImageBrightness,
     .companion = &CS::DoImageColorCorrection},
    {.name = "--CONTRAST", .field = &CS::ImageContrast, .companion = &CS::DoImageColorCorrection},
    {.name = "--GAMMA", .kind = K::Decimal, .field = &CS::ImageGamma,
     .companion = &CS::DoImageColorCorrection},
    {.name = "--INVERT", .kind = K::Flag, .field = &CS::ImageInvert,
     .companion = &CS::DoImageColorCorrection},
    {.name = "--GREYSCALE", .kind = K::Flag, .field = &CS::DoImageGreyscale},
    {.name = "--THRESHOLD", .field = &CS::ImageThreshold, .companion = &CS::DoImageThreshold},

    {.name = "--FR-SOLID-LEFT", .field = &CS::SolidLeft, .companion = &CS::DoFrame},
    {.name = "--FR-SOLID-RIGHT", .field = &CS::SolidRight, .companion = &CS::DoFrame},
    {.name = "--FR-SOLID-TOP", .field = &CS::SolidTop, .companion = &CS::DoFrame},
    {.name = "--FR-SOLID-BOTTOM", .field = &CS::SolidBottom, .companion = &CS::DoFrame},
    {.name = "--FR-SOLID-LEFT-COLOR", .kind = K::Text, .field = &CS::SolidLeftColor},
    {.name = "--FR-SOLID-RIGHT-COLOR", .kind = K::Text, .field = &CS::SolidRightColor},
    {.name = "--FR-SOLID-TOP-COLOR", .kind = K::Text, .field = &CS::SolidTopColor},
    {.name = "--FR-SOLID-BOTTOM-COLOR", .kind = K::Text, .field = &CS::SolidBottomColor},
    // Profiles have always called the frame opacity by its watermark-style name.
    {.name = "--FR-SOLID-OPACITY", .field = &CS::SolidOpacity, .scope = Scope::CommandLineOnly},
    {.name = "--WM-SOLID-OPACITY", .field = &CS::SolidOpacity, .scope = Scope::ProfileOnly},

    {.name = "--WM-TEXT", .kind = K::Text, .field = &CS::WmText, .companion = &CS::DoWatermark,
     .companionValue = 1},
    {.name = "--WM-FONT", .kind = K::Text, .field = &CS::WmFont},
    {.name = "--WM-FONT-SIZE", .field = &CS::WmFontSize},
    {.name = "--WM-FONT-LEADING", .field = &CS::WmFontLeading},
    {.name = "--WM-FONT-COLOR", .kind = K::Text, .field = &CS::WmFontColor},
    {.name = "--WM-BACK-COLOR", .kind = K::Text, .field = &CS::WmBackColor},
    {.name = "--WM-FONT-STYLE", .kind = K::Token, .field = &CS::WmFontStyle,
     .vocabulary = VocFontStyle},
    {.name = "--WM-FONT-EFFECT", .kind = K::Token, .field = &CS::WmFontEffect,
     .vocabulary = VocFontEffect},
    {.name = "--WM-TEXT-ANTIALIASING", .kind = K::Flag, .field = &CS::WmTextAntialiasing},
    {.name = "--WM-TEXT-ALIGNMENT", .kind = K::Token, .field = &CS::WmTextAlignment,
     .vocabulary = VocTextAlignment},
    {.name = "--WM-TEXT-PADDING", .field = &CS::WmTextPadding},
    {.name = "--WM-TEXT-OPACITY", .field = &CS::WmTextOpacity},
    {.name = "--WM-BACK-OPACITY", .field = &CS::WmBackOpacity},
    {.name = "--WM-TEXT-X-OFFSET", .field = &CS::WmTextXOffset},
    {.name = "--WM-TEXT-Y-OFFSET", .field = &CS::WmTextYOffset},
    {.name = "--WM-TEXT-ROTATION", .field = &CS::WmTextRotation},
    {.name = "--WM-TEXT-BOUNDARY", .kind = K::Token, .field = &CS::WmTextBoundary,
     .vocabulary = VocBoundary},
    {.name = "--WM-IMAGE-BOUNDARY", .kind = K::Token, .field = &CS::WmImageBoundary,
     .vocabulary = VocBoundary},
    {.name = "--WM-TEXT-POSITION", .kind = K::Token, .field = &CS::WmTextPosition,
     .vocabulary = VocPosition},
    {.name = "--WM-IMAGE-POSITION", .kind = K::Token, .field = &CS::WmImagePosition,
     .vocabulary = VocPosition},
    {.name = "--WM-TEXT-SIZE", .kind = K::Token, .field = &CS::WmTextSize, .vocabulary = VocWmSize},
    {.name = "--WM-IMAGE-SIZE", .kind = K::Token, .field = &CS::WmImageSize,
     .vocabulary = VocWmSize},
    {.name = "--WM-IMAGE", .kind = K::Text, .field = &CS::WmImage, .companion = &CS::DoWatermark,
     .companionValue = 2},
    {.name = "--WM-IMAGE-GREYSCALE", .kind = K::Flag, .field = &CS::WmImageGreyscale},
    {.name = "--WM-IMAGE-OPACITY", .field = &CS::WmImageOpacity},
    {.name = "--WM-IMAGE-X-OFFSET", .field = &CS::WmImageXOffset},
    {.name = "--WM-IMAGE-Y-OFFSET", .field = &CS::WmImageYOffset},
    {.name = "--WM-IMAGE-ROTATION", .field = &CS::WmImageRotation},

    {.name = "--FILENAME-MASK", .kind = K::Text, .field = &CS::FilenameMask, .profileTrim = "\""},
    {.name = "--FILE-TIMESTAMP", .kind = K::Token, .field = &CS::FileTimestamp,
     .vocabulary = VocFileTimestamp},
    {.name = "--FILE-TIMESTAMP-CUSTOM", .field = &CS::CustomTimestamp},
    {.name = "--NO-SUBFOLDERS", .kind = K::Flag, .field = &CS::KeepSubfolders, .flagValue = 0},

    {.name = "--PROFILE", .kind = K::Text, .target = Target::Profile,
     .scope = Scope::CommandLineOnly},
    {.name = "--DEBUG", .shortName = "-D", .kind = K::Flag, .target = Target::Debug,
     .scope = Scope::CommandLineOnly},
    {.name = "--QUIET", .shortName = "-Q", .kind = K::Flag, .target = Target::Quiet,
     .scope = Scope::CommandLineOnly},
    {.name = "--PAUSE", .shortName = "-P", .kind = K::Flag, .target = Target::Pause,
     .scope = Scope::CommandLineOnly},
};
// clang-format on

enum class Source { CommandLine, Profile };

// The row of an upper-cased name; a profile knows long names only.
const OptionRow* FindOption(const std::string& name, Source source) {
    // OptionName yields an empty name for any parameter not starting with '-', so stray words end
    // here without a scan.
    if (name.empty()) return nullptr;
    for (const OptionRow& row : kOptions) {
        // The scope this source may not see.
        const Scope excluded =
            source == Source::CommandLine ? Scope::ProfileOnly : Scope::CommandLineOnly;
        if (row.scope == excluded) continue;
        if (name == row.name) return &row;
        // Short names are matched only for the command line, so a profile key such as -I is
        // ignored.
        if (source == Source::CommandLine && row.shortName && name == row.shortName) return &row;
    }
    return nullptr;
}

// Missing parameters read as empty, which ParseCommandLine treats as a missing value: a trailing
// "-i" moves the index past the end, gets an empty value and fails.
std::string Parameter(const std::vector<std::string>& parameters, size_t index) {
    return index < parameters.size() ? Trim(parameters[index], " ") : std::string();
}

// Rebuilds a quoted value that reached us split at its spaces; `index` moves
// past every parameter taken.
std::string JoinQuotedPieces(const std::vector<std::string>& parameters, std::string value,
                             size_t& index) {
    // A lone quote both opens and closes.
    if (!StartsWith(value, "\"") || value.size() == 1) return value;
    // Appends the following parameters with one space each until the value ends in a quote:
    // "\"Hello" then "world\"" becomes "\"Hello world\"". An unclosed quote takes every remaining
    // parameter, and each piece passes through OptionValue, so a "--x=y" piece contributes only
    // "y".
    while (!EndsWith(value, "\"") && index + 1 < parameters.size()) {
        ++index;
        value += " " + OptionValue(parameters, index);
    }
    return value;
}

// Stores one value by its row; the text has already been fetched, joined
// and unquoted. Returns an error text, empty on success.
std::string ApplyOption(const OptionRow& row, const std::string& value, CommandLineFlags* flags) {
    // Shared conversion state; writes here are seen by the rest of the program after parsing.
    ConversionState& state = State();
    switch (row.target) {
        // Each -i is appended to CommandLineInputs, while InputFolder keeps only the last one
        // given.
        case Target::InputPath:
            state.InputFolder = value;
            CommandLineInputs().push_back(value);
            state.CommandLineInput = true;
            return {};
        case Target::OutputFolder:
            state.OutputFolder = value;
            return {};
        case Target::OutputExtension:
            state.OutputExtension = value;
            return {};
        case Target::Profile:
            // The profile is applied at once, so options before --PROFILE are overridden by it and
            // options after it override the profile.
            return ReadCommandLineProfile(value) ? std::string() : kInvalidProfile;
        case Target::Debug:
            state.CommandLineMode = "DEBUG";
            return {};
        case Target::Quiet:
            // flags is null on the profile path; these rows are CommandLineOnly, so a profile
            // never reaches them anyway.
            if (flags) flags->quiet = true;
            return {};
        case Target::Pause:
            if (flags) flags->pause = true;
            return {};
        case Target::Setting:
            break;
    }
    // The value text is converted by the row's kind and stored into its settings field.
    switch (row.kind) {
        case K::Text:
        case K::TextUnjoined:
            StoreSetting(Settings(), row.field, value);
            break;
        case K::Integer:
            StoreSetting(Settings(), row.field, static_cast<long long>(OptionInteger(value)));
            break;
        case K::Decimal:
            StoreSetting(Settings(), row.field, OptionDecimal(value));
            break;
        case K::Token:
            StoreSetting(Settings(), row.field,
                         static_cast<long long>(TokenToValue(row.vocabulary, Trim(value, " "))));
            break;
        case K::Flag:
            StoreSetting(Settings(), row.field, static_cast<long long>(row.flagValue));
            break;
    }
    // The companion is switched on after every stored value, with no check of what that value was.
    if (row.companion)
        StoreSetting(Settings(), *row.companion, static_cast<long long>(row.companionValue));
    return {};
}

}  // namespace

// Names are upper-cased so matching ignores case: "--width=200" gives "--WIDTH" and "-i" gives
// "-I". A short form written "-i=x" becomes "-I=X", which matches no row.
std::string OptionName(const std::vector<std::string>& parameters, size_t index) {
    const std::string p = Parameter(parameters, index);
    if (StartsWith(p, "--")) return ToUpper(p.substr(0, p.find('=')));
    if (StartsWith(p, "-")) return ToUpper(p);
    return {};
}

// "--gamma=1.2" gives "1.2" and "--gamma=" gives an empty value; any other parameter comes back
// whole and trimmed. For a short option that whole parameter is the word after the name.
std::string OptionValue(const std::vector<std::string>& parameters, size_t index) {
    const std::string p = Parameter(parameters, index);
    if (StartsWith(p, "--")) {
        const size_t eq = p.find('=', 2);
        if (eq != std::string::npos) return p.substr(eq + 1);
    }
    return p;
}

int32_t OptionInteger(const std::string& text) {
    return LeadingInteger(text, true);
}

// Blanks and a sign are handled here and the digits go to from_chars in fixed format, which stops
// at the first character it cannot use. " -1.5x" gives -1.5 and "1e5" gives 1, while "." alone or
// an out-of-range number gives 0.
float OptionDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only a number written with digits counts: no "inf" or "nan" sneaks in.
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return 0.0f;
    double value = 0.0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                  std::chars_format::fixed);
    if (result.ec != std::errc()) return 0.0f;
    return static_cast<float>(negative ? -value : value);
}

// Static list that keeps its contents between calls; ParseCommandLine empties it at the start of
// each parse.
std::vector<std::string>& CommandLineInputs() {
    static std::vector<std::string> inputs;
    return inputs;
}

// Applies options in order and stops at the first error, which it returns; options before that
// error stay applied. Returns empty on success.
std::string ParseCommandLine(const std::vector<std::string>& parameters, CommandLineFlags& flags) {
    CommandLineInputs().clear();
    for (size_t i = 0; i < parameters.size(); ++i) {
        const OptionRow* row = FindOption(OptionName(parameters, i), Source::CommandLine);
        if (!row) continue;  // unknown names and stray words are skipped quietly

        std::string value;
        // Flag rows take no value and leave the index where it is.
        if (row->kind != K::Flag) {
            if (row->shortName) {
                // "-i path" takes the next parameter; "--input=path" its own value.
                if (!StartsWith(Parameter(parameters, i), "--")) ++i;
                value = OptionValue(parameters, i);
                // A short-name row written in long form needs '=': "--input path" gets "--input"
                // back as its value and fails here, as does "-i -q".
                if (value.empty() || StartsWith(value, "-")) return kIncorrectParameters;
            } else {
                // Long-only rows take their value after '=', and a bare "--width" returns itself
                // and is refused. Only a leading "--" is refused, so "--rotation=-90" is accepted.
                value = OptionValue(parameters, i);
                if (value.empty() || StartsWith(value, "--")) return kIncorrectParameters;
            }
            // Only Text rows rejoin quoted pieces; TextUnjoined, as --CONVERSION uses, takes the
            // single parameter.
            if (row->kind == K::Text) value = JoinQuotedPieces(parameters, value, i);
            if (row->kind == K::Text || row->kind == K::TextUnjoined) value = Trim(value, "\"");
        }
        std::string error = ApplyOption(*row, value, &flags);
        if (!error.empty()) return error;
    }
    return {};
}

// Returns one OptionInfo per row in table order, including both rows that share SolidOpacity; the
// scope becomes the two visibility booleans.
std::vector<OptionInfo> OptionTable() {
    std::vector<OptionInfo> rows;
    for (const OptionRow& row : kOptions) {
        OptionInfo info;
        info.name = row.name;
        if (row.shortName) info.shortName = row.shortName;
        switch (row.kind) {
            case K::Text:
            case K::TextUnjoined:
                info.kind = OptionInfo::Kind::Text;
                break;
            case K::Integer:
                info.kind = OptionInfo::Kind::Integer;
                break;
            case K::Decimal:
                info.kind = OptionInfo::Kind::Decimal;
                break;
            case K::Token:
                info.kind = OptionInfo::Kind::Token;
                break;
            case K::Flag:
                info.kind = OptionInfo::Kind::Flag;
                break;
        }
        info.vocabulary = row.vocabulary;
        if (row.target == Target::Setting) info.field = row.field;
        info.onCommandLine = row.scope != Scope::ProfileOnly;
        info.inProfile = row.scope != Scope::CommandLineOnly;
        rows.push_back(info);
    }
    return rows;
}

// Returns false for an empty path or a file that does not load, and true for a loaded file even
// without a [CLI] group.
bool ReadCommandLineProfile(const std::string& path) {
    if (path.empty()) return false;
    IniDocument document;
    if (!LoadIniFile(path, document)) return false;
    const IniGroup* group = document.FindGroup("CLI");
    if (!group) return true;
    for (const auto& [key, rawValue] : group->entries) {
        // Keys are upper-cased and must match a long name as written in the table; unknown keys
        // are skipped.
        const OptionRow* row = FindOption(ToUpper(key), Source::Profile);
        if (!row) continue;
        std::string value = rawValue;
        // For Flag rows the value is never read, so the key's presence alone stores flagValue.
        if (row->kind == K::Text || row->kind == K::TextUnjoined)
            value = Trim(value, row->profileTrim);
        (void)ApplyOption(*row, value, nullptr);  // a profile cannot name a profile
    }
    // Errors from ApplyOption can only come from a Profile target, which profiles cannot see, so
    // ignoring them loses nothing.
    return true;
}

}  // namespace vantor
