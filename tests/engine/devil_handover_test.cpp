// The hand-over to DevIL: which layout an image goes over in, and that the
// bytes DevIL holds afterwards are the image's own, bottom row first.
#include "engine/devil_handover.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_images.h"

namespace vantor {
namespace {

using test::Channel;
using test::Kind;
using test::MakeImage;

class DevilHandOverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ilInit(); }
    void SetUp() override {
        ilGenImages(1, &mName);
        ilBindImage(mName);
    }
    void TearDown() override {
        ilDeleteImages(1, &mName);
        ResetHandOverForTests();
    }
    ILuint mName = 0;
};

// A 32-bit image with every alpha 255 except, when asked, one pixel.
FiImage OpaqueBgra(int width, int height, int seeThroughX = -1, int seeThroughY = -1) {
    FiImage image = MakeImage(Kind::Bits32, width, height);
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image.get(), y);
        for (int x = 0; x < width; ++x)
            row[4 * x + FI_RGBA_ALPHA] = x == seeThroughX && y == seeThroughY ? 254 : 255;
    }
    return image;
}

struct LayoutCase {
    const char* name;
    FiImage (*make)();
    HandOverLayout layout;
};

const LayoutCase kLayouts[] = {
    {"TwentyFourBits", [] { return MakeImage(Kind::Bits24, 7, 5); }, HandOverLayout::Bgr},
    {"OpaqueThirtyTwo", [] { return OpaqueBgra(7, 5); }, HandOverLayout::Bgr},
    {"LastPixelSeeThrough", [] { return OpaqueBgra(7, 5, 6, 4); }, HandOverLayout::Bgra},
    {"FirstPixelSeeThrough", [] { return OpaqueBgra(7, 5, 0, 0); }, HandOverLayout::Bgra},
    {"AlphaRamp", [] { return MakeImage(Kind::Bits32, 7, 5); }, HandOverLayout::Bgra},
    {"Palette", [] { return MakeImage(Kind::Bits8, 7, 5); }, HandOverLayout::Bgra},
    {"FloatGrey", [] { return MakeImage(Kind::Float32, 7, 5); }, HandOverLayout::Bgra},
};

TEST_F(DevilHandOverTest, OnlyOpaqueImagesGoOverInThreeChannels) {
    for (const LayoutCase& c : kLayouts) {
        FiImage image = c.make();
        EXPECT_EQ(LayoutFor(image.get()), c.layout) << c.name;
    }
    UseBgraHandOverOnly(true);
    FiImage opaque = MakeImage(Kind::Bits24, 7, 5);
    EXPECT_EQ(LayoutFor(opaque.get()), HandOverLayout::Bgra);
}

// The bytes DevIL holds, as hand-written from the pattern: widths that make
// FreeImage pad its rows (7 * 3 is not a multiple of 4) must not leak the
// padding into DevIL's tight rows.
TEST_F(DevilHandOverTest, DevilHoldsThePixelsBottomRowFirst) {
    struct Case {
        const char* name;
        FiImage image;
        ILenum format;
        int channels;
        bool alpha;
        int width = 7;
    };
    std::vector<Case> cases;
    cases.push_back({"TwentyFour", MakeImage(Kind::Bits24, 7, 5), IL_BGR, 3, false});
    cases.push_back({"OpaqueThirtyTwo", OpaqueBgra(7, 5), IL_BGR, 3, false});
    cases.push_back({"SeeThrough", OpaqueBgra(7, 5, 3, 2), IL_BGRA, 4, true});
    cases.push_back({"OnePixelWide", OpaqueBgra(1, 5), IL_BGR, 3, false, 1});
    for (Case& c : cases) {
        ASSERT_TRUE(HandOverToDevil(c.image.get())) << c.name;
        EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), c.width) << c.name;
        EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), 5) << c.name;
        EXPECT_EQ(ilGetInteger(IL_IMAGE_FORMAT), static_cast<ILint>(c.format)) << c.name;
        EXPECT_EQ(ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL), c.channels) << c.name;
        const ILubyte* data = ilGetData();
        ASSERT_NE(data, nullptr);
        for (int y = 0; y < 5; ++y)  // FreeImage's row y is its y-th row from the bottom
            for (int x = 0; x < c.width; ++x) {
                const ILubyte* p = data + (y * c.width + x) * c.channels;
                ASSERT_EQ(p[0], Channel(x, y, 2)) << c.name << " blue at " << x << "," << y;
                ASSERT_EQ(p[1], Channel(x, y, 1)) << c.name << " green at " << x << "," << y;
                ASSERT_EQ(p[2], Channel(x, y, 0)) << c.name << " red at " << x << "," << y;
                if (c.alpha) {
                    ASSERT_EQ(p[3], x == 3 && y == 2 ? 254 : 255) << c.name;
                }
            }
    }
}

TEST_F(DevilHandOverTest, NoImageIsRefused) {
    EXPECT_FALSE(HandOverToDevil(nullptr));
}

}  // namespace
}  // namespace vantor
