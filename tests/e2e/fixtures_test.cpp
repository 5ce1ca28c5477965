// Every PSD fixture through the real executable, each with a row saying what
// must come of it. Files that convert become DDS files that independent
// readers (nvddsinfo, Pillow) accept with a whole mip chain, and level 0 is
// compared with a decode of the same PSD by another reader: ImageMagick's or
// Pillow's composite for 8-bit files; for deeper files the standard type or
// Drago03 tone map FreeImage makes of its own decode, the pipeline's road for
// them. Refused files end with "Conversion stopped" and leave nothing.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::FixturePath;
using test::NvddsinfoField;
using test::ProbeDds;
using test::RunShell;
using test::RunVantor;
using test::TempDir;

// Where the reference picture of a row comes from.
enum class Reference {
    None,            // the file is refused
    ImageMagick,     // convert 'file[0]': the merged image
    Pillow,          // tests/support/psd_composite.py (ImageMagick cannot read indexed files)
    FreeImageSteps,  // FreeImage's decode, then its standard type (grey) or Drago03 (> 32 bpp)
    FreeImageLoad,   // FreeImage's decode as it is: no other reader returns the stored image
};

// What the alpha of level 0 must be.
enum class Alpha {
    Opaque,       // every pixel opaque
    AsReference,  // transparent exactly where the reference's alpha is below 128
};

struct FixtureRow {
    const char* file;
    bool converts;
    int sourceBpp;  // bits per pixel of FreeImage's decode; 0 when refused
    Reference reference;
    double minPsnr;  // dB over RGB of the pixels opaque in both, the reference flattened on white
    Alpha alpha;
};

void PrintTo(const FixtureRow& row, std::ostream* os) {
    *os << row.file;
}

using R = Reference;
using A = Alpha;

// All fixtures of the catalogue. The minimum PSNR of a row is what DXT1
// leaves of that picture, less a margin: tiny colour charts fit its four
// colours per block badly, photographs and flat areas well.
const FixtureRow kFixtures[] = {
    {"bitmap1-raw-63x63.psd", true, 1, R::ImageMagick, 90, A::Opaque},
    {"broken-channels48879.psd", false, 0, R::None, 0, A::Opaque},
    {"broken-depth0.psd", false, 0, R::None, 0, A::Opaque},
    {"broken-empty.psd", false, 0, R::None, 0, A::Opaque},
    {"broken-signature.psd", false, 0, R::None, 0, A::Opaque},
    {"broken-truncated-100x100.psd", false, 0, R::None, 0, A::Opaque},
    {"cmyk16-raw-64x64.psd", true, 48, R::FreeImageSteps, 29, A::Opaque},
    {"cmyk8-17layers-200x200.psd", true, 24, R::ImageMagick, 25.5, A::Opaque},
    {"cmyk8-raw-4x4.psd", true, 24, R::ImageMagick, 12, A::Opaque},
    // The decoder drops this file's transparency (all alpha 255).
    {"cmyk8-transparent-64x64.psd", true, 32, R::ImageMagick, 20.5, A::Opaque},
    {"duotone8-raw-4x4.psd", true, 8, R::ImageMagick, 21, A::Opaque},
    {"gray16-raw-64x64.psd", true, 16, R::FreeImageSteps, 31, A::Opaque},
    {"gray32-raw-64x64.psd", true, 32, R::FreeImageSteps, 31.5, A::Opaque},
    {"gray8-raw-4x4.psd", true, 8, R::ImageMagick, 21, A::Opaque},
    {"gray8-rle-1800x1200.psd", true, 8, R::ImageMagick, 42, A::Opaque},
    // The decoder returns grey without its transparency channel.
    {"gray8-transparent-64x64.psd", true, 8, R::ImageMagick, 24.5, A::Opaque},
    {"indexed8-raw-64x64.psd", true, 8, R::Pillow, 29.5, A::Opaque},
    {"indexed8-transidx-64x64.psd", true, 8, R::Pillow, 22.5, A::Opaque},
    {"lab8-raw-4x4.psd", true, 24, R::ImageMagick, 12, A::Opaque},
    {"multich16-raw-4x4.psd", true, 48, R::FreeImageSteps, 19, A::Opaque},
    {"rgb16-raw-5x5.psd", true, 48, R::FreeImageSteps, 18.5, A::Opaque},
    {"rgb16-raw-64x64.psd", true, 48, R::FreeImageSteps, 25.5, A::Opaque},
    // Drago03 makes 24 bits: the transparency of a 32-bit float file goes.
    {"rgb32-alpha-100x150.psd", true, 128, R::FreeImageSteps, 39, A::Opaque},
    {"rgb32-raw-64x64.psd", true, 96, R::FreeImageSteps, 26, A::Opaque},
    {"rgb8-16layers-400x800.psd", true, 24, R::ImageMagick, 37, A::Opaque},
    {"rgb8-1layer-101x55.psd", true, 24, R::ImageMagick, 32.5, A::Opaque},
    {"rgb8-compat-64x64.psb", true, 32, R::ImageMagick, 26, A::AsReference},
    {"rgb8-gimp-transparent-40x40.psd", true, 32, R::Pillow, 90, A::AsReference},
    {"rgb8-ibispaint-1080x1836.psd", true, 32, R::ImageMagick, 37.5, A::Opaque},
    // ImageMagick paints this writer's transparent hole black and opaque.
    {"rgb8-medibang-transp-64x64.psd", true, 32, R::Pillow, 24.5, A::AsReference},
    // The stored image is the writer's placeholder; other readers composite the layers.
    {"rgb8-nocompat-64x64.psd", true, 24, R::FreeImageLoad, 90, A::Opaque},
    {"rgb8-nolayers-1600x1200.psd", true, 24, R::ImageMagick, 52, A::Opaque},
    // No real merged image: ImageMagick composites the layers, Pillow reads the stored pixel.
    {"rgb8-nomerged-1x1.psd", true, 24, R::Pillow, 90, A::Opaque},
    {"rgb8-photopea-32x32.psd", true, 32, R::ImageMagick, 23, A::AsReference},
    {"rgb8-raw-2layers-4x4.psd", true, 24, R::ImageMagick, 13, A::Opaque},
    {"rgb8-sketchbook-nomerged-128x67.psd", true, 24, R::Pillow, 20.5, A::Opaque},
    {"rgb8-transp-2alpha-spot-64x64.psd", true, 32, R::ImageMagick, 20.5, A::AsReference},
    {"rgb8-transparent-matte-64x64.psd", true, 32, R::ImageMagick, 30.5, A::AsReference},
    {"rgb8-transparent-nobg-64x64.psd", true, 32, R::ImageMagick, 25.5, A::AsReference},
    // A user channel taken for alpha: every pixel transparent, as Pillow reads it too.
    // Nothing opaque is left whose colour could be compared.
    {"rgb8-useralpha-4x4.psd", true, 32, R::Pillow, 0, A::AsReference},
};

FiImage LoadPng32(const std::string& png) {
    FiImage loaded(FreeImage_Load(FIF_PNG, png.c_str(), 0));
    if (!loaded) return loaded;
    return FiImage(FreeImage_ConvertTo32Bits(loaded.get()));
}

// The reference picture of a row as 32-bit BGRA; empty when its reader fails.
FiImage ReferencePicture(const FixtureRow& row, const std::string& input, const TempDir& dir) {
    const std::string png = dir.file("reference.png");
    switch (row.reference) {
        case Reference::ImageMagick: {
            auto run = RunShell("/usr/bin/convert '" + input + "[0]' -depth 8 'PNG32:" + png +
                                "' 2>/dev/null");
            if (run.exitCode != 0) return nullptr;
            return LoadPng32(png);
        }
        case Reference::Pillow: {
            auto run = RunShell("/usr/bin/python3 '" + std::string(VANTOR_SOURCE_DIR) +
                                "/tests/support/psd_composite.py' '" + input + "' '" + png + "'");
            if (run.exitCode != 0) return nullptr;
            return LoadPng32(png);
        }
        case Reference::FreeImageSteps:
        case Reference::FreeImageLoad: {
            FiImage image(FreeImage_Load(FIF_PSD, input.c_str(), 0));
            if (!image) return image;
            if (row.reference == Reference::FreeImageSteps) {
                const FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(image.get());
                if (type == FIC_MINISBLACK || type == FIC_MINISWHITE)
                    image.reset(FreeImage_ConvertToStandardType(image.get(), TRUE));
                if (image && FreeImage_GetBPP(image.get()) > 32)
                    image.reset(FreeImage_TmoDrago03(image.get(), 1.0, 0.0));
                if (!image) return image;
            }
            return FiImage(FreeImage_ConvertTo32Bits(image.get()));
        }
        case Reference::None:
            break;
    }
    return nullptr;
}

struct Comparison {
    double psnr = 0;        // 99 when identical; 0 when nothing could be compared
    long compared = 0;      // pixels opaque in both
    long maskMismatch = 0;  // pixels whose transparency differs from the reference's
    long transparent = 0;   // transparent pixels of level 0
};

// Reference colours flattened on white, as the decoder hands over the merged
// colours of a transparent document.
Comparison Compare(FIBITMAP* reference, FIBITMAP* decoded) {
    Comparison c;
    const unsigned w = FreeImage_GetWidth(reference), h = FreeImage_GetHeight(reference);
    double squared = 0;
    for (unsigned y = 0; y < h; ++y) {
        const BYTE* a = FreeImage_GetScanLine(reference, static_cast<int>(y));
        const BYTE* b = FreeImage_GetScanLine(decoded, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x, a += 4, b += 4) {
            const bool refOpaque = a[FI_RGBA_ALPHA] >= 128;
            const bool ddsOpaque = b[FI_RGBA_ALPHA] == 255;
            c.transparent += ddsOpaque ? 0 : 1;
            c.maskMismatch += refOpaque != ddsOpaque ? 1 : 0;
            if (!refOpaque || !ddsOpaque) continue;
            const double alpha = a[FI_RGBA_ALPHA] / 255.0;
            for (int ch : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) {
                const double d = a[ch] * alpha + 255.0 * (1.0 - alpha) - b[ch];
                squared += d * d;
            }
            ++c.compared;
        }
    }
    if (c.compared == 0) return c;
    const double mse = squared / (3.0 * static_cast<double>(c.compared));
    c.psnr = mse < 1e-9 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    return c;
}

class FixtureEndToEndTest : public ::testing::TestWithParam<FixtureRow> {};

TEST_P(FixtureEndToEndTest, ConvertsOrStopsCleanly) {
    const FixtureRow& row = GetParam();
    std::string name = row.file;
    std::string input = FixturePath(name);
    TempDir home, out, in, work;
    ASSERT_TRUE(FileExists(input)) << "fixture missing: " << input;
    test::RunResult run = RunVantor({"-i", input, "-o", out.path()}, home.path());
    EXPECT_EQ(run.exitCode, 0);

    const std::string dds = out.file(name.substr(0, name.rfind('.')) + ".dds");
    if (!row.converts) {
        // An empty file is turned away by the input check, before any loading.
        const char* expected =
            QueryPath(input).size == 0 ? "Error: Invalid input file" : "Conversion stopped";
        EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
        EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{});
        return;
    }
    ASSERT_NE(run.out.find("Files converted: 1 of 1"), std::string::npos) << run.out;
    ASSERT_EQ(ListFolder(out.path()), std::vector<std::string>{FileNamePart(dds)});

    // The decoder still reads the file as the catalogue describes it.
    FiImage loaded(FreeImage_Load(FIF_PSD, input.c_str(), 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(loaded.get())), row.sourceBpp);
    const unsigned w = FreeImage_GetWidth(loaded.get()), h = FreeImage_GetHeight(loaded.get());
    const unsigned levels = static_cast<unsigned>(std::floor(std::log2(std::max(w, h)))) + 1;
    loaded.reset();

    EXPECT_EQ(NvddsinfoField(dds, "Width"), std::to_string(w));
    EXPECT_EQ(NvddsinfoField(dds, "Height"), std::to_string(h));
    EXPECT_EQ(NvddsinfoField(dds, "Mipmap count"), std::to_string(levels));
    EXPECT_EQ(NvddsinfoField(dds, "FourCC"), "'DXT1'");

    const std::string png = work.file("level0.png");
    auto probe = ProbeDds(dds, png);
    EXPECT_EQ(probe["width"], std::to_string(w));
    EXPECT_EQ(probe["height"], std::to_string(h));
    EXPECT_EQ(probe["mips"], std::to_string(levels));
    EXPECT_EQ(probe["chain"], "ok") << "mip levels do not add up to the file size";

    FiImage decoded = LoadPng32(png);
    ASSERT_TRUE(decoded) << "Pillow could not decode level 0";
    FiImage reference = ReferencePicture(row, input, work);
    ASSERT_TRUE(reference) << "the reference reader failed on " << row.file;
    ASSERT_EQ(FreeImage_GetWidth(reference.get()), w);
    ASSERT_EQ(FreeImage_GetHeight(reference.get()), h);

    const Comparison c = Compare(reference.get(), decoded.get());
    std::printf("%s: PSNR %.2f dB over %ld pixels, %ld transparent, %ld unlike the reference\n",
                row.file, c.psnr, c.compared, c.transparent, c.maskMismatch);
    if (row.alpha == Alpha::Opaque) {
        EXPECT_EQ(c.transparent, 0) << "level 0 has transparent pixels";
    } else {
        EXPECT_EQ(c.maskMismatch, 0) << "transparency differs from the reference";
    }
    if (c.compared == 0) {
        EXPECT_EQ(row.minPsnr, 0.0) << "no pixel is opaque in both; the row expects colours";
    } else {
        EXPECT_GE(c.psnr, row.minPsnr) << row.file;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FixtureEndToEndTest, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The table holds every fixture on disk, so a new fixture cannot go untested.
TEST(FixtureTableTest, NamesEveryFixture) {
    std::vector<std::string> onDisk;
    for (const std::string& n : ListFolder(FixturePath("")))
        if (n.size() > 4 && (n.substr(n.size() - 4) == ".psd" || n.substr(n.size() - 4) == ".psb"))
            onDisk.push_back(n);
    std::sort(onDisk.begin(), onDisk.end());
    std::vector<std::string> listed;
    for (const FixtureRow& row : kFixtures) listed.push_back(row.file);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, onDisk);
    EXPECT_EQ(listed.size(), 40u);
}

}  // namespace
}  // namespace vantor
