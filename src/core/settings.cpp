/*
 * Holds the process-wide ConversionSettings and the rules for filling it. StoreSetting is the
 * single path by which a value enters a field. ResetSettings rebuilds the whole record but keeps
 * ConfigPath. The token functions translate enumerated values to and from words by scanning the
 * one kTokens table in order, and the format checks consult the catalogue lists.
 */
#include "core/settings.h"

#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace vantor {
namespace {

struct TokenRow {
    Vocabulary vocabulary;
    const char* token;
    int8_t value;
};

// Tokens in the order they are searched; the first token of a value is the
// one shown in reports. The frame and watermark kinds are for display only.
// clang-format off
const TokenRow kTokens[] = {
    {VocDdsLoadAs, "AUTO", 0}, {VocDdsLoadAs, "BGRA", 1}, {VocDdsLoadAs, "RGBA", 2},
    {VocRawLoadAs, "AUTO", 0}, {VocRawLoadAs, "8", 1}, {VocRawLoadAs, "16", 2},
    {VocRawLoadAs, "24", 3}, {VocRawLoadAs, "48HS", 4}, {VocRawLoadAs, "48", 5},
    {VocFrameLoading, "ALL", 0}, {VocFrameLoading, "FIRST", 1}, {VocFrameLoading, "MIDDLE", 2},
    {VocFrameLoading, "LAST", 3}, {VocFrameLoading, "RANDOM", 4},
    {VocToneMapping, "NONE", 0}, {VocToneMapping, "LINEAR", 1}, {VocToneMapping, "AL", 2},
    {VocToneMapping, "DRR", 3}, {VocToneMapping, "GD", 4},
    {VocCompression, "NONE", 0}, {VocCompression, "RLE", 1}, {VocCompression, "ZIP", 1},
    {VocCompression, "PIZ", 2}, {VocCompression, "PXR24", 3}, {VocCompression, "B44", 4},
    {VocCompression, "ZLIB1", 1}, {VocCompression, "ZLIB6", 2}, {VocCompression, "ZLIB9", 3},
    {VocCompression, "CCITTFAX3", 1}, {VocCompression, "CCITTFAX4", 2},
    {VocCompression, "PACKBITS", 3}, {VocCompression, "DEFLATE", 4},
    {VocCompression, "ADOBEDEFLATE", 5}, {VocCompression, "LZW", 6}, {VocCompression, "JPEG", 7},
    {VocCompression, "LOGLUV", 8},
    {VocColorTable, "AUTO", 0}, {VocColorTable, "EXACT", 1},
    {VocColorModel, "RGB", 0}, {VocColorModel, "CMYK", 1}, {VocColorModel, "LAB", 2},
    {VocJpgChroma, "NONE", 0}, {VocJpgChroma, "LOW", 1}, {VocJpgChroma, "MEDIUM", 2},
    {VocJpgChroma, "HIGH", 3},
    {VocJpgSaveAs, "STANDARD", 0}, {VocJpgSaveAs, "SIMPLE", 1}, {VocJpgSaveAs, "OPTIMIZED", 2},
    {VocJpgSaveAs, "PROGRESSIVE", 3},
    {VocRotationType, "SIMPLE", 0}, {VocRotationType, "ADVANCED", 1},
    {VocSizeUnit, "PIXELS", 0}, {VocSizeUnit, "PERCENT", 1},
    {VocResizeType, "ALLIMAGES", 0}, {VocResizeType, "LARGEIMAGES", 1},
    {VocResizeAlgorithm, "BOX", 0}, {VocResizeAlgorithm, "BILINEAR", 1},
    {VocResizeAlgorithm, "BSPLINE", 2}, {VocResizeAlgorithm, "BICUBIC", 3},
    {VocResizeAlgorithm, "CATMULLROM", 4}, {VocResizeAlgorithm, "LANCZOS", 5},
    {VocFrame, "NONE", 0}, {VocFrame, "SOLID", 1},
    {VocWatermark, "NONE", 0}, {VocWatermark, "TEXT", 1}, {VocWatermark, "IMAGE", 2},
    {VocFontStyle, "REGULAR", 0}, {VocFontStyle, "BOLD", 1}, {VocFontStyle, "ITALIC", 2},
    {VocFontStyle, "BOLDITALIC", 3},
    {VocFontEffect, "NONE", 0}, {VocFontEffect, "UNDERLINE", 1},
    {VocFontEffect, "STRIKETHROUGHT", 2},
    {VocTextAlignment, "LEFT", 0}, {VocTextAlignment, "CENTER", 1}, {VocTextAlignment, "RIGHT", 2},
    {VocBoundary, "IMAGE", 0}, {VocBoundary, "FRAME", 1},
    {VocPosition, "TOPLEFT", 0}, {VocPosition, "TOPCENTER", 1}, {VocPosition, "TOPRIGHT", 2},
    {VocPosition, "MIDDLELEFT", 3}, {VocPosition, "MIDDLECENTER", 4},
    {VocPosition, "MIDDLERIGHT", 5}, {VocPosition, "BOTTOMLEFT", 6},
    {VocPosition, "BOTTOMCENTER", 7}, {VocPosition, "BOTTOMRIGHT", 8},
    {VocWmSize, "FIXED", 0},
    {VocFileTimestamp, "CURRENT", 0}, {VocFileTimestamp, "ORIGINAL", 1},
    {VocFileTimestamp, "CUSTOM", 2},
};
// clang-format on

bool IsDisplayOnly(Vocabulary vocabulary) {
    // TokenToValue and VocabularyTokens treat these two as having no tokens. ValueToToken still
    // names their values, so VocFrame 1 gives "solid".
    return vocabulary == VocFrame || vocabulary == VocWatermark;
}

}  // namespace

ConversionSettings& Settings() {
    // Built with the struct's defaults on the first call; ResetSettings fills the values that need
    // the clock, the screen or the catalogue.
    static ConversionSettings settings;
    return settings;
}

void StoreSetting(ConversionSettings& s, FieldRef field, const SettingValue& value) {
    std::visit(
        [&](auto member, const auto& v) {
            using F = std::remove_reference_t<decltype(s.*member)>;
            using V = std::remove_cvref_t<decltype(v)>;
            // A whole number fits every field. A text field gets its decimal digits, so 42 becomes
            // "42". An integer field goes through uint32_t, so 300 stored into an 8-bit field
            // keeps 44, and 5000000000 stored into a 32-bit field keeps 705032704.
            if constexpr (std::is_same_v<V, long long>) {
                if constexpr (std::is_same_v<F, std::string>)
                    s.*member = std::to_string(v);
                else if constexpr (std::is_same_v<F, float>)
                    s.*member = static_cast<float>(v);
                else  // wraps: an 8-bit field keeps the low 8 bits
                    s.*member = static_cast<F>(static_cast<uint32_t>(v));
            } else if constexpr (std::is_same_v<V, F>) {
                // This branch stores a decimal into a decimal field or a text into a text field.
                // Any other pair, such as a decimal into an integer field, matches no branch and
                // leaves the field unchanged.
                s.*member = v;
            }
        },
        field, value);
}

int32_t CenteredX(int32_t width, int32_t fallback) {
    auto screen = PrimaryScreenSize();
    // With a 1920-wide screen and a width of 510, the result is (1920 - 510) / 2 = 705. A window
    // as wide as the screen or wider gets the fallback.
    if (!screen || screen->width <= width) return fallback;
    return (screen->width - width) / 2;
}

int32_t CenteredY(int32_t height, int32_t fallback) {
    auto screen = PrimaryScreenSize();
    if (!screen || screen->height <= height) return fallback;
    return (screen->height - height) / 2;
}

void ResetSettings(bool commandLineMode) {
    ConversionSettings& s = Settings();
    // The path is copied back after the assignment so that the reset does not clear it.
    std::string configPath = s.ConfigPath;  // a process value, not a setting
    s = ConversionSettings{};
    s.ConfigPath = configPath;
    s.UpdateDate = NowLocalSeconds();
    s.WindowX = CenteredX(s.WindowWidth, 100);
    s.WindowY = CenteredY(s.WindowHeight, 100);
    // Replaces the struct's "psd" and "dds" defaults with the first entries of the catalogue
    // lists, which must not be empty.
    s.InputFormat = InputFormatList().front();
    s.OutputFormat = OutputFormatList().front();
    s.KeepAspectRatio = commandLineMode ? 0 : 1;
    s.CustomTimestamp = NowLocalSeconds();
}

int8_t TokenToValue(Vocabulary vocabulary, const std::string& token) {
    // Matching is exact after upper-casing, with no trimming: "zip" gives 1 but " zip" gives 0. An
    // unknown word gives 0, which in every vocabulary of the table is the value of its first
    // token.
    if (IsDisplayOnly(vocabulary)) return 0;
    std::string upper = ToUpper(token);
    for (const TokenRow& row : kTokens)
        if (row.vocabulary == vocabulary && upper == row.token) return row.value;
    return 0;
}

std::string ValueToToken(Vocabulary vocabulary, int32_t value) {
    for (const TokenRow& row : kTokens)
        if (row.vocabulary == vocabulary && row.value == value) return ToLower(row.token);
    return {};
}

std::vector<std::string> VocabularyTokens(Vocabulary vocabulary) {
    std::vector<std::string> tokens;
    if (IsDisplayOnly(vocabulary)) return tokens;
    for (const TokenRow& row : kTokens)
        if (row.vocabulary == vocabulary) tokens.emplace_back(row.token);
    return tokens;
}

bool IsOutputFormat(const std::string& extension) {
    for (const std::string& e : OutputFormatList())
        if (e == extension) return true;
    return false;
}

bool IsAllowedBpp(const std::string& extension, int32_t bpp) {
    // A bpp of 0 is accepted for every extension, even one with no depth list.
    if (bpp == 0) return true;
    std::string depths = OutputDepths(extension);
    if (depths.empty()) return false;
    // Each comma-separated entry is read by its leading integer, so with a list such as "8,24,32"
    // a bpp of 24 matches.
    for (const std::string& entry : Split(depths, ','))
        if (LeadingInteger(entry) == bpp) return true;
    return false;
}

}  // namespace vantor
