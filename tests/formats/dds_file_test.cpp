// Whole DDS files against DevIL's ilSave of the same pixels (iluBuildMipmaps,
// default settings): random pictures of random sizes from 1 to 700 pixels a
// side, opaque in three or four bytes a pixel, with alpha of every kind and
// grey; small shapes whose every level has blocks past its edges; the same
// bytes on 1, 2 and 7 threads; and a writer that stops at the first failed
// write.
#include "formats/dds_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "devil_reference.h"
#include "formats/mip_chain.h"

namespace vantor {
namespace {

class StringOutput final : public DdsOutput {
public:
    bool Put(const uint8_t* data, size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        ++puts;
        return true;
    }
    std::string bytes;
    int puts = 0;
};

// A picture as the writer reads it and as DevIL is given it.
struct Picture {
    uint32_t width = 0, height = 0;
    int bytesPerPixel = 4;
    std::vector<uint8_t> rows;  // top row first, bytesPerPixel a pixel
    bool bottomUp = false;      // rows stored bottom row first

    uint8_t* At(uint32_t x, uint32_t y) {
        const uint32_t stored = bottomUp ? height - 1 - y : y;
        return rows.data() + (size_t{stored} * width + x) * bytesPerPixel;
    }
    DdsPixels View() const {
        DdsPixels p;
        const ptrdiff_t pitch = static_cast<ptrdiff_t>(width) * bytesPerPixel;
        p.topRow = rows.data() + (bottomUp ? pitch * (height - 1) : 0);
        p.rowStride = bottomUp ? -pitch : pitch;
        p.width = width;
        p.height = height;
        p.bytesPerPixel = bytesPerPixel;
        return p;
    }
    std::vector<uint8_t> Bgra() {
        std::vector<uint8_t> out;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = At(x, y);
                out.insert(out.end(), {p[0], p[1], p[2], bytesPerPixel == 4 ? p[3] : uint8_t{255}});
            }
        return out;
    }
};

enum class Content { Noise, FewColours, Smooth };
enum class Alpha { None, Opaque, Random, OneBit, NearThreshold, Grey };

const char* Name(Alpha a) {
    switch (a) {
        case Alpha::None:
            return "three bytes";
        case Alpha::Opaque:
            return "opaque four bytes";
        case Alpha::Random:
            return "random alpha";
        case Alpha::OneBit:
            return "one-bit alpha";
        case Alpha::NearThreshold:
            return "alpha near 128";
        case Alpha::Grey:
            return "grey";
    }
    return "?";
}

Picture Random(std::mt19937& random, uint32_t width, uint32_t height, Content content,
               Alpha alpha) {
    Picture pic;
    pic.width = width;
    pic.height = height;
    pic.bytesPerPixel = alpha == Alpha::None ? 3 : 4;
    pic.bottomUp = random() % 2 == 0;
    pic.rows.resize(size_t{width} * height * pic.bytesPerPixel);
    std::uniform_int_distribution<int> byte(0, 255);
    uint8_t palette[6][4];
    for (auto& c : palette)
        for (uint8_t& v : c) v = static_cast<uint8_t>(byte(random));
    const int phase = byte(random);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = pic.At(x, y);
            uint8_t v[4];
            switch (content) {
                case Content::Noise:
                    for (uint8_t& c : v) c = static_cast<uint8_t>(byte(random));
                    break;
                case Content::FewColours:
                    std::memcpy(v, palette[random() % 6], 4);
                    break;
                case Content::Smooth:
                    v[0] = static_cast<uint8_t>(x + phase);
                    v[1] = static_cast<uint8_t>(y * 2 + x / 3);
                    v[2] = static_cast<uint8_t>((x + y) / 2 + phase);
                    v[3] = static_cast<uint8_t>(x * 3 + y);
                    break;
            }
            if (alpha == Alpha::Grey) v[0] = v[1] = v[2];
            switch (alpha) {
                case Alpha::Opaque:
                case Alpha::Grey:
                    v[3] = 255;
                    break;
                case Alpha::OneBit:
                    v[3] = (v[3] & 1) ? 255 : 0;
                    break;
                case Alpha::NearThreshold:
                    v[3] = static_cast<uint8_t>(124 + v[3] % 8);
                    break;
                default:
                    break;
            }
            std::memcpy(p, v, pic.bytesPerPixel);
        }
    return pic;
}

std::string Ours(const Picture& pic, unsigned threads = 1) {
    StringOutput out;
    DdsWriteOptions options;
    options.threads = threads;
    EXPECT_TRUE(WriteDds(pic.View(), BuildMipChain(pic.width, pic.height), out, options));
    return out.bytes;
}

std::string Devils(Picture& pic) {
    const std::vector<uint8_t> bgra = pic.Bgra();
    return test::DevilDdsOfPixels(bgra.data(), pic.width, pic.height, true);
}

// Where two files first differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "same";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
}

TEST(DdsFile, RandomPicturesMatchDevil) {
    std::mt19937 random(20240611);
    const Content contents[] = {Content::Noise, Content::FewColours, Content::Smooth};
    const Alpha alphas[] = {Alpha::None,   Alpha::Opaque,        Alpha::Random,
                            Alpha::OneBit, Alpha::NearThreshold, Alpha::Grey};
    for (int n = 0; n < 144; ++n) {
        // Mostly small sides, where the edges are a large share; a third large.
        std::uniform_int_distribution<uint32_t> side(1, n % 3 == 0 ? 700 : 90);
        const uint32_t width = side(random), height = side(random);
        const Content content = contents[(n / 3) % 3];
        const Alpha alpha = alphas[(n / 9) % 6];
        Picture pic = Random(random, width, height, content, alpha);
        const std::string ours = Ours(pic);
        const std::string devils = Devils(pic);
        ASSERT_FALSE(devils.empty());
        EXPECT_TRUE(ours == devils)
            << "picture " << n << ": " << width << " x " << height << ", " << Name(alpha)
            << ", content " << static_cast<int>(content) << ": " << FirstDifference(ours, devils);
    }
}

// Sides where each level's blocks run past the edge in every way, sides
// whose halving goes odd at different levels, and long odd sides.
TEST(DdsFile, SmallShapesMatchDevil) {
    const uint32_t sides[][2] = {{1, 1},
                                 {1, 2},
                                 {2, 1},
                                 {3, 7},
                                 {7, 3},
                                 {1, 9},
                                 {9, 1},
                                 {4, 4},
                                 {5, 5},
                                 {6, 2},
                                 {2, 6},
                                 {13, 4},
                                 {17, 33},
                                 {1027, 5},
                                 {5, 1027},
                                 {63, 65},
                                 {96, 3},
                                 // From about 8000 pixels a side DevIL's float scale picks
                                 // other pixels than exact halving would; 8575 is the first.
                                 {8575, 2},
                                 {3, 8575}};
    std::mt19937 random(7);
    for (const auto& s : sides)
        for (Alpha alpha : {Alpha::None, Alpha::Random}) {
            Picture pic = Random(random, s[0], s[1], Content::Noise, alpha);
            const std::string ours = Ours(pic);
            EXPECT_TRUE(ours == Devils(pic)) << s[0] << " x " << s[1] << ", " << Name(alpha) << ": "
                                             << FirstDifference(ours, Devils(pic));
        }
}

TEST(DdsFile, HeaderOfOnePixelAndOfAChain) {
    // Hand-read: 1 x 1 has one level and no mipmap capability bits.
    const auto one = DdsHeader(1, 1, 1);
    EXPECT_EQ(std::string(one.begin(), one.begin() + 4), "DDS ");
    auto field = [](const std::array<uint8_t, kDdsHeaderBytes>& h, int index) {
        const uint8_t* p = h.data() + 4 + 4 * index;
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    };
    EXPECT_EQ(field(one, 4), 8u);        // linear size: one block
    EXPECT_EQ(field(one, 6), 1u);        // levels
    EXPECT_EQ(field(one, 26), 0x1000u);  // texture only
    const auto chain = DdsHeader(1027, 5, 11);
    EXPECT_EQ(field(chain, 2), 5u);                       // height
    EXPECT_EQ(field(chain, 3), 1027u);                    // width
    EXPECT_EQ(field(chain, 4), 257u * 2 * 8);             // level 0's bytes
    EXPECT_EQ(field(chain, 20), 0x31545844u);             // "DXT1"
    EXPECT_EQ(field(chain, 26), 0x1000u | 0x400000 | 8);  // texture, mipmaps, complex
}

TEST(DdsFile, SameBytesOnAnyNumberOfThreads) {
    std::mt19937 random(99);
    Picture pic = Random(random, 1531, 1409, Content::Noise, Alpha::Random);
    const std::string one = Ours(pic, 1);
    EXPECT_TRUE(one == Devils(pic)) << FirstDifference(one, Devils(pic));
    for (unsigned threads : {2u, 7u}) {
        const std::string many = Ours(pic, threads);
        EXPECT_TRUE(many == one) << threads << " threads: " << FirstDifference(many, one);
    }
}

// Progress: every block counted once, and the hold between levels offered
// once between each two levels, never after the last.
TEST(DdsFile, ProgressCountsEveryBlockAndOffersAHoldBetweenLevels) {
    std::mt19937 random(3);
    Picture pic = Random(random, 1100, 900, Content::Smooth, Alpha::None);
    const std::vector<MipLevel> chain = BuildMipChain(pic.width, pic.height);
    StringOutput out;
    DdsWriteOptions options;
    options.threads = 2;
    uint64_t last = 0, total = 0;
    int holds = 0;
    bool rising = true;
    options.progress = [&](const DdsProgress& p) {
        rising = rising && p.blocksDone > last;
        last = p.blocksDone;
        total = p.blocksTotal;
        holds += p.betweenLevels;
    };
    ASSERT_TRUE(WriteDds(pic.View(), chain, out, options));
    EXPECT_TRUE(rising);
    EXPECT_EQ(last, total);
    EXPECT_EQ(total, (out.bytes.size() - kDdsHeaderBytes) / 8);
    EXPECT_EQ(holds, static_cast<int>(chain.size()) - 1);
}

// A failed write ends the file there: nothing more is encoded or put.
TEST(DdsFile, StopsAtTheFirstFailedWrite) {
    class Failing final : public DdsOutput {
    public:
        bool Put(const uint8_t*, size_t) override { return ++puts < 2; }
        int puts = 0;
    };
    std::mt19937 random(5);
    Picture pic = Random(random, 2000, 2000, Content::Smooth, Alpha::None);
    Failing out;
    EXPECT_FALSE(WriteDds(pic.View(), BuildMipChain(pic.width, pic.height), out, {}));
    EXPECT_EQ(out.puts, 2);
}

TEST(DdsFile, RefusesAChainThatDoesNotFitThePicture) {
    std::mt19937 random(5);
    Picture pic = Random(random, 64, 32, Content::Smooth, Alpha::None);
    StringOutput out;
    EXPECT_FALSE(WriteDds(pic.View(), BuildMipChain(32, 64), out, {}));
    EXPECT_FALSE(WriteDds(pic.View(), {}, out, {}));
    EXPECT_TRUE(out.bytes.empty());
}

}  // namespace
}  // namespace vantor
