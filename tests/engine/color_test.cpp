// Colour correction, greyscale, threshold and output depth against the
// FreeImage calls they stand for, on small images of every depth that takes
// a different road.
#include "engine/color.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/state.h"
#include "edit_images.h"
#include "engine/transform.h"

namespace vantor {
namespace {

using test::Clone;
using test::Kind;
using test::MakeImage;
using test::SameImage;

// SetUp resets both the settings and the conversion state before every test, so flags and depths
// switched on by one test never reach the next.
class ColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(true);
        ResetStateForTests();
    }
    // The same settings object the colour steps read. Tests switch a step on by writing through
    // this reference before calling it, since the steps take only the image.
    ConversionSettings& s = Settings();
};

// The image a colour step should hand to FreeImage at `bpp`: a bitmap already
// at that depth as it is; anything else as its known pixels at that depth. The
// float RGB kind has no known pixels; its road is the Drago03 tone map with
// gamma 1.0 and exposure 0, whose own result stands in for them.
bool IsBitmapKind(Kind kind) {
    // Only these five kinds are plain FreeImage bitmaps that a step may hand on unchanged when
    // they already have the wanted depth. The 16-bit, 48, 64 and float kinds always need a
    // conversion first.
    return kind == Kind::Bits1 || kind == Kind::Bits4 || kind == Kind::Bits8 ||
           kind == Kind::Bits24 || kind == Kind::Bits32;
}
// Worked cases: Bits8 at 8 bits gives a copy of the image itself; Bits1 at 24 bits gives
// KnownPixels(Bits1, 24); Rgbf96 gives the Drago03 result whatever `bpp` is.
FiImage StepInput(Kind kind, const FiImage& image, unsigned bpp) {
    // A copy, because the step under test takes the original by move, and the FreeImage call that
    // builds the expected image may change it in place.
    if (IsBitmapKind(kind) && FreeImage_GetBPP(image.get()) == bpp) return Clone(image);
    if (kind == Kind::Rgbf96) return FiImage(FreeImage_TmoDrago03(image.get(), 1.0, 0.0));
    return test::KnownPixels(kind, bpp);
}

// ---------------------------------------------------------------- adjust

struct AdjustCase {
    Kind kind;
    // This is also the depth the step's result must have.
    unsigned bpp;  // depth that goes on
};
class AdjustTest : public ColorTest, public ::testing::WithParamInterface<AdjustCase> {};

// Every setting is moved off its neutral value so that brightness, contrast, gamma and invert each
// leave a mark on the pixels.
TEST_P(AdjustTest, MatchesFreeImageAdjustColors) {
    const AdjustCase& c = GetParam();
    s.DoImageColorCorrection = 1;
    s.ImageBrightness = 20;
    s.ImageContrast = -30;
    s.ImageGamma = 1.7f;
    s.ImageInvert = 1;
    FiImage image = MakeImage(c.kind);
    FiImage expected = StepInput(c.kind, image, c.bpp);
    // The expected image gets the same four values the settings hold, changed in place. An assert,
    // because a refused call would leave `expected` untouched and the comparison would then prove
    // nothing.
    ASSERT_TRUE(FreeImage_AdjustColors(expected.get(), 20, -30, 1.7f, TRUE));

    // The step owns the image from here on; `image` must not be used after this line.
    FiImage result = AdjustImageColors(std::move(image));
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetBPP(result.get()), c.bpp);
    EXPECT_TRUE(SameImage(result.get(), expected.get()));
}

// 16-bit grey is widened too: FreeImage_AdjustColors refuses 16-bit images
// and would leave them untouched while the step claims success.
INSTANTIATE_TEST_SUITE_P(
    Depths, AdjustTest,
    ::testing::Values(AdjustCase{Kind::Bits1, 24}, AdjustCase{Kind::Bits4, 24},
                      AdjustCase{Kind::Bits8, 8}, AdjustCase{Kind::Grey16, 24},
                      AdjustCase{Kind::Bits24, 24}, AdjustCase{Kind::Bits32, 32},
                      AdjustCase{Kind::Rgb48, 24}, AdjustCase{Kind::Rgba64, 24},
                      AdjustCase{Kind::Rgbf96, 24}, AdjustCase{Kind::Float32, 24}),
    [](const auto& info) { return test::KindName(info.param.kind); });

// Only the flag is switched on, so the other values stay at their reset values. The 1- and 4-bit
// images must still come back at 24 bits, the same as FreeImage_ConvertTo24Bits gives.
TEST_F(ColorTest, NeutralCorrectionStillWidensLowDepths) {
    s.DoImageColorCorrection = 1;
    for (Kind kind : {Kind::Bits1, Kind::Bits4}) {
        FiImage image = MakeImage(kind);
        FiImage expected(FreeImage_ConvertTo24Bits(image.get()));
        EXPECT_TRUE(SameImage(AdjustImageColors(std::move(image)).get(), expected.get()))
            << test::KindName(kind);
    }
}

// With a 24-bit image there is no conversion, so inversion happens on the given bitmap. Pixel 1 of
// a 3x1 image is compared channel by channel as 255 minus its old value.
TEST_F(ColorTest, InvertWorksInPlaceOnKnownPixels) {
    s.DoImageColorCorrection = 1;
    s.ImageInvert = 1;
    FiImage image = MakeImage(Kind::Bits24, 3, 1);
    RGBQUAD before = test::PixelColor(image.get(), 1, 0);
    FIBITMAP* given = image.get();
    FiImage result = AdjustImageColors(std::move(image));
    // `given` is only compared as an address here, never dereferenced, because ownership passed to
    // the step.
    EXPECT_EQ(result.get(), given);  // no copy for a 24-bit image
    RGBQUAD after = test::PixelColor(result.get(), 1, 0);
    EXPECT_EQ(after.rgbRed, 255 - before.rgbRed);
    EXPECT_EQ(after.rgbGreen, 255 - before.rgbGreen);
    EXPECT_EQ(after.rgbBlue, 255 - before.rgbBlue);
}

// ---------------------------------------------------------------- greyscale, threshold

struct StepCase {
    Kind kind;
    // The result depth is checked separately: 8 bits for greyscale and 1 bit for threshold.
    unsigned inputBpp;  // depth FreeImage's greyscale and threshold calls are given
};
class GreyAndThresholdTest : public ColorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GreyAndThresholdTest, GreyscaleMatchesFreeImage) {
    s.DoImageGreyscale = 1;
    FiImage image = MakeImage(GetParam().kind);
    FiImage input = StepInput(GetParam().kind, image, GetParam().inputBpp);
    FiImage expected(FreeImage_ConvertToGreyscale(input.get()));
    FiImage result = MakeGreyscale(std::move(image));
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetBPP(result.get()), 8u);
    EXPECT_TRUE(SameImage(result.get(), expected.get()));
}

// The stored level is 384 (0x180). The expected image is thresholded at its low byte, 128, so the
// step matches only if it also passes just those eight bits on.
TEST_P(GreyAndThresholdTest, ThresholdMatchesFreeImageWithTheLowEightBits) {
    s.DoImageThreshold = 1;
    s.ImageThreshold = 0x100 + 128;  // only 128 reaches FreeImage
    FiImage image = MakeImage(GetParam().kind);
    FiImage input = StepInput(GetParam().kind, image, GetParam().inputBpp);
    FiImage expected(FreeImage_Threshold(input.get(), 128));
    FiImage result = ApplyThreshold(std::move(image));
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetBPP(result.get()), 1u);
    EXPECT_TRUE(SameImage(result.get(), expected.get()));
}

// Bitmaps go as they are; 16-bit RGBA keeps its alpha on the way (32 bits);
// every other kind is widened to 24 bits.
INSTANTIATE_TEST_SUITE_P(Depths, GreyAndThresholdTest,
                         ::testing::Values(StepCase{Kind::Bits1, 1}, StepCase{Kind::Bits4, 4},
                                           StepCase{Kind::Bits8, 8}, StepCase{Kind::Grey16, 24},
                                           StepCase{Kind::Bits24, 24}, StepCase{Kind::Bits32, 32},
                                           StepCase{Kind::Rgb48, 24}, StepCase{Kind::Rgba64, 32},
                                           StepCase{Kind::Rgbf96, 24}, StepCase{Kind::Float32, 24}),
                         [](const auto& info) { return test::KindName(info.param.kind); });

// The tone map's ends are known: black stays black and the brightest pixel
// becomes white, whatever lies between.
TEST_F(ColorTest, FloatColourTakesTheToneMapToEightBits) {
    s.DoImageGreyscale = 1;
    FiImage image(FreeImage_AllocateT(FIT_RGBF, 3, 1, 96));
    auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(image.get(), 0));
    line[0] = {0.0f, 0.0f, 0.0f};
    line[1] = {0.2f, 0.2f, 0.2f};
    // The brightest pixel is 4.0, so the middle pixel is 0.2 / 4.0 = 5% of the maximum before
    // mapping.
    line[2] = {4.0f, 4.0f, 4.0f};  // beyond 1.0: a plain cut to 8 bits would clip, not map
    FiImage result = MakeGreyscale(std::move(image));
    ASSERT_TRUE(result);
    BYTE levels[3];
    // The greyscale result is 8 bits, so each pixel is a palette index that equals its grey level.
    for (unsigned x = 0; x < 3; ++x) FreeImage_GetPixelIndex(result.get(), x, 0, &levels[x]);
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[2], 255);
    // Drago03 lifts the dark end: 0.2 of the maximum 4.0 is far above 5% of 255.
    EXPECT_GT(levels[1], 40);
    EXPECT_LT(levels[1], 255);
}

// The greys 0, 99, 100 and 255 bracket the level 100. Grey 99 turns black and grey 100 turns
// white, so a pixel exactly at the level counts as white.
TEST_F(ColorTest, ThresholdSplitsKnownGreysAtTheLevel) {
    s.DoImageThreshold = 1;
    s.ImageThreshold = 100;
    FiImage image(FreeImage_Allocate(4, 1, 24));
    const BYTE greys[] = {0, 99, 100, 255};
    for (unsigned x = 0; x < 4; ++x) {
        RGBQUAD grey{greys[x], greys[x], greys[x], 0};
        FreeImage_SetPixelColor(image.get(), x, 0, &grey);
    }
    FiImage result = ApplyThreshold(std::move(image));
    ASSERT_TRUE(result);
    const int expected[] = {0, 0, 255, 255};
    for (unsigned x = 0; x < 4; ++x) {
        // The 1-bit result holds palette indices, so it is widened to 24 bits only to read an
        // actual red value. The temporary widened copy lives until the end of this statement.
        RGBQUAD colour =
            test::PixelColor(FiImage(FreeImage_ConvertTo24Bits(result.get())).get(), x, 0);
        EXPECT_EQ(colour.rgbRed, expected[x]) << "grey " << int(greys[x]);
    }
}

// Invert and threshold values are set, but the Do flags stay at their reset values. Each step must
// therefore return the very bitmap it was given.
TEST_F(ColorTest, StepsSwitchedOffPassTheImageOn) {
    s.ImageInvert = 1;
    s.ImageThreshold = 128;
    // All three steps take and return an image by value, so they fit in one list of function
    // pointers.
    for (auto step : {AdjustImageColors, MakeGreyscale, ApplyThreshold}) {
        FiImage image = MakeImage(Kind::Bits1);
        FIBITMAP* given = image.get();
        EXPECT_EQ(step(std::move(image)).get(), given);
    }
}

// ---------------------------------------------------------------- output depth

struct AutoCase {
    const char* extension;
    int32_t source, expected;
};
class AutomaticDepthTest : public ::testing::TestWithParam<AutoCase> {};

// Worked rows: bmp at 16 stays 16, png at 16 rises to 24, bmp at 0 gives 1 and bmp at 5 gives 8. A
// source above every listed depth still gets a depth: bmp 48 gives 32, dds 128 gives 32. "DDS"
// gives 0 where "dds" gives 32, so the extension is matched as written.
TEST_P(AutomaticDepthTest, FirstListedDepthNotBelowTheSource) {
    const AutoCase& c = GetParam();
    EXPECT_EQ(AutomaticDepth(c.extension, c.source), c.expected) << c.extension << " " << c.source;
}

INSTANTIATE_TEST_SUITE_P(Formats, AutomaticDepthTest,
                         ::testing::Values(AutoCase{"bmp", 16, 16}, AutoCase{"png", 16, 24},
                                           AutoCase{"png", 48, 48}, AutoCase{"bmp", 48, 32},
                                           AutoCase{"bmp", 0, 1}, AutoCase{"bmp", 1, 1},
                                           AutoCase{"bmp", 5, 8}, AutoCase{"dds", 1, 32},
                                           AutoCase{"dds", 128, 32}, AutoCase{"jxr", 96, 96},
                                           AutoCase{"pbm", 32, 1}, AutoCase{"xyz", 8, 0},
                                           AutoCase{"", 8, 0}, AutoCase{"DDS", 8, 0}));

using Conversion = FIBITMAP* (*)(FIBITMAP*);
struct DepthCase {
    const char* name;
    const char* extension;
    int32_t target;
    Kind kind;
    Conversion convert;  // what the named call makes of the (widened) input
    bool widenFirst;     // the row asks for a 24-bit image first
};
class OutputDepthTest : public ColorTest, public ::testing::WithParamInterface<DepthCase> {};

FIBITMAP* Dither(FIBITMAP* dib) {
    // Floyd–Steinberg dithering to 1 bit, the call the row named Dither1 expects.
    return FreeImage_Dither(dib, FID_FS);
}
FIBITMAP* Quantize(FIBITMAP* dib) {
    // Wu quantization to a 256-colour palette with no reserved colours.
    return FreeImage_ColorQuantizeEx(dib, FIQ_WUQUANT, 256, 0, nullptr);
}

TEST_P(OutputDepthTest, MatchesTheRowOfTheTable) {
    const DepthCase& c = GetParam();
    // The step takes both the target depth and the extension from the state, because the extension
    // decides the road for some depths.
    State().OutputExtension = c.extension;
    State().OutputBpp = c.target;
    FiImage image = MakeImage(c.kind);
    // When `widenFirst` is set, the expected image comes from a 24-bit copy; otherwise the named
    // call gets a copy of the image as made.
    FiImage input = c.widenFirst ? FiImage(FreeImage_ConvertTo24Bits(image.get())) : Clone(image);
    FiImage expected(c.convert(input.get()));
    ASSERT_TRUE(expected);
    FiImage result = ConvertToOutputDepth(std::move(image));
    ASSERT_TRUE(result);
    EXPECT_EQ(static_cast<int32_t>(FreeImage_GetBPP(result.get())), c.target);
    EXPECT_TRUE(SameImage(result.get(), expected.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OutputDepthTest,
    ::testing::Values(
        DepthCase{"Dither1", "png", 1, Kind::Bits32, Dither, false},
        DepthCase{"Four", "bmp", 4, Kind::Bits24, FreeImage_ConvertTo4Bits, false},
        DepthCase{"EightJpg", "jpg", 8, Kind::Bits24, FreeImage_ConvertTo8Bits, false},
        DepthCase{"EightJ2k", "j2k", 8, Kind::Bits32, FreeImage_ConvertTo8Bits, false},
        DepthCase{"EightJxr", "jxr", 8, Kind::Bits1, FreeImage_ConvertTo8Bits, false},
        DepthCase{"EightJp2", "jp2", 8, Kind::Bits24, FreeImage_ConvertTo8Bits, false},
        DepthCase{"EightQuantized", "png", 8, Kind::Bits24, Quantize, false},
        DepthCase{"EightQuantizedFrom32", "gif", 8, Kind::Bits32, Quantize, true},
        DepthCase{"EightQuantizedFrom1", "bmp", 8, Kind::Bits1, Quantize, true},
        DepthCase{"SixteenIco", "ico", 16, Kind::Bits24, FreeImage_ConvertTo16Bits555, false},
        DepthCase{"SixteenTga", "tga", 16, Kind::Bits32, FreeImage_ConvertTo16Bits555, false},
        DepthCase{"SixteenBmp", "bmp", 16, Kind::Bits24, FreeImage_ConvertTo16Bits565, false},
        DepthCase{"SixteenFrom48", "bmp", 16, Kind::Rgb48, FreeImage_ConvertTo16Bits565, true},
        DepthCase{"TwentyFour", "bmp", 24, Kind::Bits8, FreeImage_ConvertTo24Bits, false},
        DepthCase{"ThirtyTwo", "dds", 32, Kind::Bits24, FreeImage_ConvertTo32Bits, false},
        DepthCase{"ThirtyTwoFrom1", "dds", 32, Kind::Bits1, FreeImage_ConvertTo32Bits, false},
        DepthCase{"ThirtyTwoFrom48", "dds", 32, Kind::Rgb48, FreeImage_ConvertTo32Bits, false},
        DepthCase{"FortyEight", "png", 48, Kind::Bits24, FreeImage_ConvertToRGB16, false},
        DepthCase{"NinetySix", "tiff", 96, Kind::Bits32, FreeImage_ConvertToRGBF, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Automatic depth is worked out from SourceBpp, not from the image handed in. A dds with source 8
// becomes 32, and then a 24-bit image bound for bmp with source 4 becomes 4.
TEST_F(ColorTest, AutomaticDepthIsComputedPerFileAndTheFlagStays) {
    ConversionState& state = State();
    state.OutputExtension = "dds";
    state.OutputBpp = 0;
    state.AutoOutputBpp = true;
    state.SourceBpp = 8;
    FiImage result = ConvertToOutputDepth(MakeImage(Kind::Bits8));
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetBPP(result.get()), 32u);
    // The computed depth is written back into OutputBpp. AutoOutputBpp stays true, so the next
    // file computes its depth again.
    EXPECT_EQ(state.OutputBpp, 32);
    EXPECT_TRUE(state.AutoOutputBpp);

    state.OutputExtension = "bmp";
    state.SourceBpp = 4;
    result = ConvertToOutputDepth(MakeImage(Kind::Bits24));
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetBPP(result.get()), 4u);
    EXPECT_EQ(state.OutputBpp, 4);
}

// DevIL takes an opaque 24-bit image in three channels, so the step before it
// leaves such an image alone when 32 bits are asked for; every other image,
// and 24 bits bound for another depth, comes out as the plain step makes it.
TEST_F(ColorTest, HandOverDepthLeavesOnlyTwentyFourBitsBoundForThirtyTwo) {
    ConversionState& state = State();
    state.OutputExtension = "dds";
    state.OutputBpp = 32;
    FiImage image = MakeImage(Kind::Bits24);
    FIBITMAP* given = image.get();
    // A 24-bit image bound for 32 bits comes back as the same bitmap, not widened.
    EXPECT_EQ(ConvertToHandOverDepth(std::move(image)).get(), given);

    for (Kind kind : {Kind::Bits1, Kind::Bits8, Kind::Rgb48, Kind::Rgba64, Kind::Float32}) {
        // For the other kinds, the hand-over step must give exactly what the plain output-depth
        // step gives.
        FiImage expected = ConvertToOutputDepth(MakeImage(kind));
        FiImage result = ConvertToHandOverDepth(MakeImage(kind));
        ASSERT_TRUE(result && expected) << test::KindName(kind);
        EXPECT_EQ(FreeImage_GetBPP(result.get()), 32u) << test::KindName(kind);
        EXPECT_TRUE(SameImage(result.get(), expected.get())) << test::KindName(kind);
    }

    state.OutputExtension = "bmp";
    state.OutputBpp = 16;
    // The exception covers only 32 bits: a 24-bit image bound for 16-bit bmp is still narrowed.
    FiImage narrowed = ConvertToHandOverDepth(MakeImage(Kind::Bits24));
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(FreeImage_GetBPP(narrowed.get()), 16u);
}

TEST_F(ColorTest, ImageAlreadyAtTheDepthPassesUntouched) {
    State().OutputExtension = "dds";
    State().OutputBpp = 32;
    FiImage image = MakeImage(Kind::Bits32);
    FIBITMAP* given = image.get();
    // An image already at the target depth is neither copied nor converted.
    EXPECT_EQ(ConvertToOutputDepth(std::move(image)).get(), given);
}

// 16-bit RGBA reaches 32 bits with its alpha: the high byte of every channel.
TEST_F(ColorTest, SixteenBitRgbaKeepsItsAlphaAtThirtyTwoBits) {
    State().OutputExtension = "dds";
    State().OutputBpp = 32;
    FiImage result = ConvertToOutputDepth(MakeImage(Kind::Rgba64));
    // The expected pixels take the high byte of each 16-bit channel, alpha included.
    FiImage expected = test::KnownPixels(Kind::Rgba64, 32);
    EXPECT_TRUE(SameImage(result.get(), expected.get()));
}

// FIT_FLOAT images also report 32 bits per pixel. The type check shows the step converted the
// image rather than treating it as a 32-bit bitmap already at the depth.
TEST_F(ColorTest, FloatImageOfThirtyTwoBitsIsNotTakenForBgra) {
    State().OutputExtension = "dds";
    State().OutputBpp = 32;
    FiImage result = ConvertToOutputDepth(MakeImage(Kind::Float32));
    ASSERT_TRUE(result);
    EXPECT_EQ(FreeImage_GetImageType(result.get()), FIT_BITMAP);
    EXPECT_EQ(FreeImage_GetBPP(result.get()), 32u);
}

TEST_F(ColorTest, DepthOutsideTheTableGivesNoImage) {
    ConversionState& state = State();
    state.OutputExtension = "dds";
    // None of these depths is in the table: zero, in-between values, depths above 96 and a
    // negative number all give an empty handle.
    for (int32_t target : {0, 2, 12, 64, 128, -32}) {
        state.OutputBpp = target;
        EXPECT_FALSE(ConvertToOutputDepth(MakeImage(Kind::Bits24))) << target;
    }
    state.OutputExtension = "xyz";  // no depth list: automatic gives 0
    state.AutoOutputBpp = true;
    EXPECT_FALSE(ConvertToOutputDepth(MakeImage(Kind::Bits24)));
    // The automatic depth computed for an unknown extension is stored as 0, and the step then
    // fails as it does for 0 above.
    EXPECT_EQ(state.OutputBpp, 0);
}

// Greyscale gives 8 bits and threshold gives 1 bit. Automatic dds depth with source 24 then gives
// 32, so every pixel must come out as pure black or white with equal channels.
TEST_F(ColorTest, GreyscaleThenThresholdThenDepthGivesThirtyTwoBitBlackAndWhite) {
    s.DoImageGreyscale = 1;
    s.DoImageThreshold = 1;
    s.ImageThreshold = 128;
    State().OutputExtension = "dds";
    State().AutoOutputBpp = true;
    State().SourceBpp = 24;
    FiImage image = MakeImage(Kind::Bits24, 16, 16);
    image = MakeGreyscale(std::move(image));
    image = ApplyThreshold(std::move(image));
    ASSERT_EQ(FreeImage_GetBPP(image.get()), 1u);
    image = ConvertToOutputDepth(std::move(image));
    ASSERT_EQ(FreeImage_GetBPP(image.get()), 32u);
    int black = 0, white = 0;
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x) {
            RGBQUAD c = test::PixelColor(image.get(), x, y);
            ASSERT_TRUE(c.rgbRed == c.rgbGreen && c.rgbGreen == c.rgbBlue);
            ASSERT_TRUE(c.rgbRed == 0 || c.rgbRed == 255) << int(c.rgbRed);
            (c.rgbRed ? white : black)++;
        }
    // Both counts must be nonzero, so the threshold at 128 really splits the test image instead of
    // flattening it.
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
}

// ---------------------------------------------------------------- handles

TEST_F(ColorTest, EmptyHandlePassesThroughEveryStep) {
    s.DoImageColorCorrection = 1;
    s.DoImageGreyscale = 1;
    s.DoImageThreshold = 1;
    State().OutputExtension = "dds";
    State().OutputBpp = 0;
    State().AutoOutputBpp = true;
    // Every step is switched on, yet an empty handle must come back empty rather than fail or
    // allocate.
    EXPECT_FALSE(AdjustImageColors(nullptr));
    EXPECT_FALSE(MakeGreyscale(nullptr));
    EXPECT_FALSE(ApplyThreshold(nullptr));
    EXPECT_FALSE(ConvertToOutputDepth(nullptr));
    EXPECT_EQ(State().OutputBpp, 0);  // nothing to convert, nothing computed
}

// Each call below sends its input through a conversion that makes a new bitmap. Heap growth stays
// under the limit only if the step frees the image it was given.
TEST_F(ColorTest, ReplacingStepsReleaseTheImageTheyWereGiven) {
    s.DoImageColorCorrection = 1;
    s.DoImageGreyscale = 1;
    s.DoImageThreshold = 1;
    s.ImageThreshold = 128;
    State().OutputExtension = "png";
    const long long limit = 32 * 1024;  // one leaked 64x64 image per call is 12 KB or more
    // A 4-bit image is widened by the correction, and a 16-bit grey image is widened too, because
    // FreeImage_AdjustColors refuses 16 bits.
    EXPECT_LT(test::HeapGrowth([] { (void)AdjustImageColors(MakeImage(Kind::Bits4, 64, 64)); }),
              limit);
    EXPECT_LT(test::HeapGrowth([] { (void)AdjustImageColors(MakeImage(Kind::Grey16, 64, 64)); }),
              limit);
    EXPECT_LT(test::HeapGrowth([] { (void)MakeGreyscale(MakeImage(Kind::Rgb48, 64, 64)); }), limit);
    EXPECT_LT(test::HeapGrowth([] { (void)ApplyThreshold(MakeImage(Kind::Rgbf96, 64, 64)); }),
              limit);
    // The targets include 12, which is outside the table, so the failing road must also free its
    // input.
    for (int32_t target : {1, 4, 8, 16, 24, 32, 48, 96, 12}) {
        State().OutputBpp = target;
        EXPECT_LT(
            test::HeapGrowth([] { (void)ConvertToOutputDepth(MakeImage(Kind::Bits1, 64, 64)); }),
            limit)
            << "target " << target;
    }
}

}  // namespace
}  // namespace vantor
