/*
 * These tests cover the settings helpers that turn vocabulary tokens into numbers and numbers back
 * into tokens, the defaults `ResetSettings` writes into the shared `Settings()` object, the output
 * format and bit depth checks, and how `StoreSetting` converts a value to the type of the field it
 * targets. `ResetSettings` reads the screen size through the provider installed by
 * `SetScreenSizeProvider`, so each test installs its provider before resetting.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace vantor {
namespace {

// One table row: the vocabulary, the token text and the value it should map to. An unknown token
// or vocabulary also yields 0, as the "anything" and vocabulary 99 rows show, so 0 cannot tell
// "FIXED" apart from no match.
struct TokenCase {
    Vocabulary vocabulary;
    const char* token;
    int value;
};

class TokenToValueTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenToValueTest, MapsTokenToValue) {
    const TokenCase& c = GetParam();
    // The token is streamed into the failure message so a failing row names itself.
    EXPECT_EQ(TokenToValue(c.vocabulary, c.token), c.value) << c.token;
}

// The rows show that matching ignores letter case but compares the whole text. A trailing space
// misses, and "48" gives 5 while "48HS" gives 4, so a prefix match does not count. Several tokens
// can share one value, as ZIP and RLE both give 1.
INSTANTIATE_TEST_SUITE_P(
    Vocabularies, TokenToValueTest,
    ::testing::Values(TokenCase{VocResizeAlgorithm, "BICUBIC", 3},
                      TokenCase{VocResizeAlgorithm, "bicubic", 3},
                      TokenCase{VocResizeAlgorithm, "BiCuBiC", 3},
                      TokenCase{VocResizeAlgorithm, "BICUBIC ", 0},  // whole text compared
                      TokenCase{VocCompression, "ZIP", 1}, TokenCase{VocCompression, "RLE", 1},
                      TokenCase{VocCompression, "LOGLUV", 8}, TokenCase{VocWmSize, "FIXED", 0},
                      TokenCase{VocWmSize, "anything", 0}, TokenCase{VocFrame, "SOLID", 0},
                      TokenCase{VocWatermark, "TEXT", 0}, TokenCase{VocPosition, "bottomright", 8},
                      TokenCase{VocRawLoadAs, "48", 5}, TokenCase{VocRawLoadAs, "48HS", 4},
                      TokenCase{static_cast<Vocabulary>(99), "AUTO", 0}));

TEST(ValueToTokenTest, FirstTokenOfValueInLowerCase) {
    // "ZIP" also maps to 1, yet the expected token is "rle".
    EXPECT_EQ(ValueToToken(VocCompression, 1), "rle");
    EXPECT_EQ(ValueToToken(VocPosition, 8), "bottomright");
    EXPECT_EQ(ValueToToken(VocFrame, 1), "solid");
    // A value that has no token gives an empty string, not an error.
    EXPECT_EQ(ValueToToken(VocFileTimestamp, 7), "");
    EXPECT_EQ(ValueToToken(VocWmSize, 1), "");
    const char* expected[] = {"none",         "rle", "piz",  "pxr24", "b44",
                              "adobedeflate", "lzw", "jpeg", "logluv"};
    // Walks the whole compression vocabulary: value v must give expected[v] for 0 through 8.
    for (int v = 0; v <= 8; ++v) EXPECT_EQ(ValueToToken(VocCompression, v), expected[v]);
}

TEST(ResetSettingsTest, KeepAspectRatioDependsOnFaceAndWindowIsCentred) {
    // The provider must be set before `ResetSettings`, because the reset reads the screen size to
    // place the window.
    SetScreenSizeProvider([] { return std::optional<ScreenSize>(ScreenSize{1920, 1080}); });
    ResetSettings(true);
    EXPECT_EQ(Settings().KeepAspectRatio, 0);
    // The 510 by 260 window is centred: (1920 - 510) / 2 = 705 and (1080 - 260) / 2 = 410.
    EXPECT_EQ(Settings().WindowX, (1920 - 510) / 2);
    EXPECT_EQ(Settings().WindowY, (1080 - 260) / 2);
    ResetSettings(false);
    EXPECT_EQ(Settings().KeepAspectRatio, 1);

    SetScreenSizeProvider([] { return std::optional<ScreenSize>(ScreenSize{500, 200}); });
    ResetSettings(false);
    // Centring on 500 by 200 would give -5 and -30, so the expected 100 and 100 are the fallback
    // position.
    EXPECT_EQ(Settings().WindowX, 100);
    EXPECT_EQ(Settings().WindowY, 100);

    SetScreenSizeProvider(nullptr);  // no display: unknown screen, fallback
    ResetSettings(false);
    EXPECT_EQ(Settings().WindowX, 100);
    // The reset stamps `UpdateDate` with a positive time and copies the same value into
    // `CustomTimestamp`.
    EXPECT_GT(Settings().UpdateDate, 0);
    EXPECT_EQ(Settings().UpdateDate, Settings().CustomTimestamp);
    EXPECT_EQ(Settings().OutputFormat, "dds");
    EXPECT_EQ(Settings().InputFormat, "psd");
}

// `IsOutputFormat` is case-sensitive. `IsAllowedBpp` accepts "png" at 48 even though "png" is not
// an output format, so it does not require one.
TEST(FormatChecksTest, OutputFormatAndBitDepth) {
    EXPECT_TRUE(IsOutputFormat("dds"));
    EXPECT_FALSE(IsOutputFormat("DDS"));
    EXPECT_FALSE(IsOutputFormat("png"));
    EXPECT_TRUE(IsAllowedBpp("dds", 0));
    EXPECT_TRUE(IsAllowedBpp("dds", 32));
    EXPECT_FALSE(IsAllowedBpp("dds", 24));
    EXPECT_TRUE(IsAllowedBpp("png", 48));
}

TEST(StoreSettingTest, EightBitFieldsKeepTheLowBits) {
    ConversionSettings s;
    // 300 is 256 + 44, so only the low eight bits survive.
    StoreSetting(s, &ConversionSettings::OutFoldersNumber, 300LL);
    EXPECT_EQ(s.OutFoldersNumber, 44);
    StoreSetting(s, &ConversionSettings::ImageBrightness, -50LL);
    EXPECT_EQ(s.ImageBrightness, -50);
}

// Each pairing of value and field, the ones that store nothing included.
TEST(StoreSettingTest, ValuesGoOnlyWhereTheyFit) {
    // Each pair of value type and field type is tried. Integers widen into float fields and become
    // decimal text in string fields. Text or a float sent to an integer field, and a float sent to
    // a string field, leave the field as it was.
    ConversionSettings s;
    StoreSetting(s, &ConversionSettings::ImageGamma, 2.5f);
    EXPECT_EQ(s.ImageGamma, 2.5f);
    StoreSetting(s, &ConversionSettings::ImageGamma, 3LL);
    EXPECT_EQ(s.ImageGamma, 3.0f);
    StoreSetting(s, &ConversionSettings::WmText, std::string("mark"));
    EXPECT_EQ(s.WmText, "mark");
    StoreSetting(s, &ConversionSettings::WmText, -12LL);
    EXPECT_EQ(s.WmText, "-12");
    StoreSetting(s, &ConversionSettings::ImageWidth, 7LL);
    StoreSetting(s, &ConversionSettings::ImageWidth, std::string("9"));
    StoreSetting(s, &ConversionSettings::ImageWidth, 9.5f);
    // Both the "9" and the 9.5 were dropped, so the first integer stays.
    EXPECT_EQ(s.ImageWidth, 7);
    StoreSetting(s, &ConversionSettings::WmText, 1.5f);
    EXPECT_EQ(s.WmText, "-12");
    // 4294967396 is 2^32 + 100, so the 32-bit field keeps 100.
    StoreSetting(s, &ConversionSettings::CustomTimestamp, 4294967396LL);
    EXPECT_EQ(s.CustomTimestamp, 100);
}

}  // namespace
}  // namespace vantor
