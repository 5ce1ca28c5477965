// The sizes the pipeline refuses before any work: what the 2^31-byte and
// side limits allow, what rotation and resizing will make of an
// image, and the watermark picture's own limit. Boundaries written out by
// hand.
#include "engine/size_limits.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/settings.h"
#include "engine/failure.h"

namespace vantor {
namespace {

struct FitCase {
    int64_t width, height;
    bool fits;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class TextureSizeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextureSizeTest, StaysBelowDevilsByteCountAndTheSideLimit) {
    EXPECT_EQ(TextureSizeFits({GetParam().width, GetParam().height}), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TextureSizeTest,
    ::testing::Values(FitCase{1, 1, true}, FitCase{8192, 8192, true},
                      FitCase{23170, 23170, true},   // 2,147,395,600 bytes
                      FitCase{23171, 23171, false},  // 2,147,580,964 bytes: at or past 2^31
                      FitCase{32768, 16383, true},   // 2,147,352,576 bytes
                      FitCase{32768, 16384, false},  // exactly 2^31
                      FitCase{33000, 33000, false},  // past 2^31 bytes
                      FitCase{65536, 2, true}, FitCase{65537, 1, false}, FitCase{1, 65537, false},
                      FitCase{1000000000, 1, false}, FitCase{0, 10, false},
                      FitCase{10, -1, false}));

class WatermarkSizeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WatermarkSizeTest, HasItsOwnLimit) {
    EXPECT_EQ(WatermarkSizeFits({GetParam().width, GetParam().height}), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WatermarkSizeTest,
                         ::testing::Values(FitCase{1, 1, true}, FitCase{8192, 8192, true},
                                           FitCase{8193, 8192, false}, FitCase{32767, 2048, true},
                                           FitCase{32768, 1, false}, FitCase{30000, 30000, false},
                                           FitCase{0, 1, false}));

class PlannedSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(true);
        ClearFailure();
    }
    ConversionSettings& s = Settings();
};

TEST_F(PlannedSizeTest, FollowsRotationThenResize) {
    EXPECT_EQ(PlannedFinalSize({300, 200}).width, 300);
    s.DoImageRotation = 1;
    s.ImageRotation = 90;
    ImageSize turned = PlannedFinalSize({300, 200});
    EXPECT_EQ(turned.width, 200);
    EXPECT_EQ(turned.height, 300);
    s.ImageRotation = 45;  // the bounding box: 500 / sqrt(2) = 353.6 on each side
    turned = PlannedFinalSize({300, 200});
    EXPECT_GE(turned.width, 354);
    EXPECT_LE(turned.width, 356);
    s.ImageRotationType = 1;  // advanced rotation keeps the size
    EXPECT_EQ(PlannedFinalSize({300, 200}).width, 300);

    s.DoImageResize = 1;
    s.ImageWidth = 50;
    s.ImageWidthUnit = 1;  // percent
    s.ImageHeight = 40;
    const ImageSize resized = PlannedFinalSize({300, 200});
    EXPECT_EQ(resized.width, 150);
    EXPECT_EQ(resized.height, 40);
}

TEST_F(PlannedSizeTest, RefusesAHugeTargetAtOnceAndSaysWhy) {
    s.DoImageResize = 1;
    s.ImageWidth = 1000000000;
    s.ImageHeight = 1;
    EXPECT_FALSE(CheckPlannedConversion({1600, 1200}, 8, 3));
    EXPECT_EQ(FailureReason(), "too large for a DDS texture: 1000000000 x 1 pixels");
}

TEST_F(PlannedSizeTest, CountsThePeakNotTheDecodedSize) {
    // The finishing steps can hold two and a half final-size 32-bit images
    // (a rotation holds both bitmaps and FreeImage's own): an 8192 x 8192
    // picture needs far more than its 192 MiB of decoded pixels.
    const uint64_t peak = PipelinePeakBytes({8192, 8192}, 8, 3, {8192, 8192});
    EXPECT_GE(peak, uint64_t{576} << 20);
    EXPECT_LT(peak, uint64_t{768} << 20);
    // Sixteen bits a channel go through the tone map's float copies.
    EXPECT_GT(PipelinePeakBytes({8192, 8192}, 16, 3, {8192, 8192}), uint64_t{1280} << 20);
}

}  // namespace
}  // namespace vantor
