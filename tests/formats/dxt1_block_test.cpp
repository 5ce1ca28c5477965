// One DXT1 block at a time against the block DevIL writes for the same
// sixteen pixels (a 4 x 4 picture saved without mipmaps: the block follows
// the 128-byte header), over blocks made to land on each rule's edge: the
// 5:6:5 rounding of every byte value, ties for the end points, equal end
// points, their order in three- and four-colour blocks, the alpha threshold,
// palette ties, and see-through pixels that still choose the end points.
#include "formats/dxt1_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "devil_reference.h"

namespace vantor {
namespace {

struct Bgra {
    uint8_t b, g, r, a;
};
using Block = std::vector<Bgra>;  // 16 pixels, top row first

Bgra Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
            static_cast<uint8_t>(a)};
}

using Encoder = void (*)(const Dxt1Pixels&, uint8_t*);

// The encoder the writer uses and the plain one it is measured against.
const struct {
    const char* name;
    Encoder encode;
} kEncoders[] = {{"fast", EncodeDxt1Block}, {"plain", EncodeDxt1BlockPlain}};

std::string Encoded(Encoder encode, const Dxt1Pixels& pixels) {
    uint8_t out[kDxt1BlockBytes];
    encode(pixels, out);
    return std::string(reinterpret_cast<const char*>(out), kDxt1BlockBytes);
}

std::string Ours(const Block& block, Encoder encode = EncodeDxt1Block) {
    Dxt1Pixels pixels;
    for (int i = 0; i < 16; ++i) {
        pixels.blue[i] = block[i].b;
        pixels.green[i] = block[i].g;
        pixels.red[i] = block[i].r;
        pixels.alpha[i] = block[i].a;
    }
    return Encoded(encode, pixels);
}

std::string Devils(const Block& block) {
    std::vector<uint8_t> bgra;
    for (const Bgra& p : block) bgra.insert(bgra.end(), {p.b, p.g, p.r, p.a});
    const std::string file = test::DevilDdsOfPixels(bgra.data(), 4, 4, false);
    return file.size() == 128 + kDxt1BlockBytes ? file.substr(128) : "DevIL wrote no block";
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", c);
        text += digits;
    }
    return text;
}

Block Filled(Bgra p) {
    return Block(16, p);
}

// Sixteen pixels from a function of the index.
Block Made(const std::function<Bgra(int)>& pixel) {
    Block block;
    for (int i = 0; i < 16; ++i) block.push_back(pixel(i));
    return block;
}

struct BlockCase {
    std::string name;
    Block block;
};

std::vector<BlockCase> Cases() {
    std::vector<BlockCase> cases;
    // Every byte value through each channel's rounding (16 values a block).
    for (int first = 0; first < 256; first += 16) {
        const std::string at = std::to_string(first);
        cases.push_back(
            {"red values from " + at, Made([&](int i) { return Rgb(first + i, 0, 0); })});
        cases.push_back(
            {"green values from " + at, Made([&](int i) { return Rgb(0, first + i, 0); })});
        cases.push_back(
            {"blue values from " + at, Made([&](int i) { return Rgb(0, 0, first + i); })});
        cases.push_back({"grey values from " + at,
                         Made([&](int i) { return Rgb(first + i, first + i, first + i); })});
    }
    // End points: pure red and pure blue have the same length; the first
    // of them in the block wins, for the least and for the greatest.
    cases.push_back({"length tie, red first", Made([](int i) {
                         return i == 3 ? Rgb(255, 0, 0) : i == 9 ? Rgb(0, 0, 255) : Rgb(40, 80, 40);
                     })});
    cases.push_back({"length tie, blue first", Made([](int i) {
                         return i == 3 ? Rgb(0, 0, 255) : i == 9 ? Rgb(255, 0, 0) : Rgb(40, 80, 40);
                     })});
    cases.push_back(
        {"least length tie", Made([](int i) {
             return i == 5 ? Rgb(16, 0, 0) : i == 6 ? Rgb(0, 0, 16) : Rgb(200, 200, 200);
         })});
    cases.push_back(
        {"every pixel the same length", Made([](int i) {
             return i % 3 == 0 ? Rgb(255, 0, 0) : i % 3 == 1 ? Rgb(0, 0, 255) : Rgb(0, 0, 255, 0);
         })});
    // Equal end points: one colour, and colours that round to one 5:6:5 value.
    cases.push_back({"flat", Filled(Rgb(90, 160, 30))});
    cases.push_back({"flat see-through", Filled(Rgb(90, 160, 30, 10))});
    cases.push_back({"rounds to one value", Made([](int i) { return Rgb(66 + i % 2, 130, 8); })});
    // Order: the greatest length here is pure green (0x07e0), the least a
    // dark red (0x2000): a four-colour block swaps them, a three-colour one
    // keeps them.
    cases.push_back({"four colours, swapped end points", Made([](int i) {
                         return i == 0 ? Rgb(0, 255, 0) : i == 15 ? Rgb(33, 0, 0) : Rgb(20, 90, 0);
                     })});
    cases.push_back({"three colours, end points kept", Made([](int i) {
                         return i == 0    ? Rgb(0, 255, 0)
                                : i == 15 ? Rgb(33, 0, 0)
                                : i == 7  ? Rgb(20, 90, 0, 0)
                                          : Rgb(20, 90, 0);
                     })});
    cases.push_back({"three colours, end points swapped", Made([](int i) {
                         return i == 0    ? Rgb(255, 255, 255)
                                : i == 15 ? Rgb(10, 10, 10)
                                : i == 7  ? Rgb(0, 0, 0, 127)
                                          : Rgb(128, 128, 128);
                     })});
    // The alpha threshold: 127 is see-through, 128 is not.
    for (int alpha : {0, 1, 126, 127, 128, 129, 254, 255}) {
        cases.push_back({"one pixel of alpha " + std::to_string(alpha), Made([alpha](int i) {
                             return Rgb(i * 16, 255 - i * 16, 60, i == 10 ? alpha : 255);
                         })});
    }
    cases.push_back(
        {"every pixel see-through", Made([](int i) { return Rgb(i * 16, 7, 200, i); })});
    // A see-through pixel still counts for the end points.
    cases.push_back({"see-through white sets an end point", Made([](int i) {
                         return i == 4 ? Rgb(255, 255, 255, 0) : Rgb(100, 100, 100);
                     })});
    // Palette ties: ramps of every 5:6:5 step between two end points put
    // pixels half way between palette colours.
    for (int step : {1, 2, 3, 4, 5, 8, 12, 17}) {
        const std::string s = std::to_string(step);
        cases.push_back({"grey ramp step " + s,
                         Made([step](int i) { return Rgb(i * step, i * step, i * step); })});
        cases.push_back(
            {"red ramp step " + s, Made([step](int i) { return Rgb(i * step, 0, 0); })});
        cases.push_back(
            {"green ramp step " + s, Made([step](int i) { return Rgb(0, i * step, 0); })});
        cases.push_back({"ramp step " + s + " with a see-through pixel", Made([step](int i) {
                             return Rgb(i * step, i * step, 0, i == 2 ? 0 : 255);
                         })});
    }
    // Two colours and what lies between them, in 5:6:5 units.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            cases.push_back({"mix " + std::to_string(a) + std::to_string(b), Made([a, b](int i) {
                                 const int t = i % 4;
                                 return Rgb(8 * (a + t), 4 * (b * t), 8 * (3 - t));
                             })});
    return cases;
}

TEST(Dxt1Block, MatchesDevilOnEveryEdgeOfItsRules) {
    for (const BlockCase& c : Cases()) {
        ASSERT_EQ(c.block.size(), 16u) << c.name;
        const std::string devils = Devils(c.block);
        for (const auto& e : kEncoders)
            EXPECT_EQ(Hex(Ours(c.block, e.encode)), Hex(devils)) << e.name << ": " << c.name;
    }
}

// The two encoders over many random blocks, from noise to near-flat ones
// whose pixels differ in the last bits, with every kind of alpha.
TEST(Dxt1Block, FastAndPlainAgreeOnRandomBlocks) {
    std::mt19937 random(11);
    int differing = 0;
    for (int n = 0; n < 400000; ++n) {
        const int spread = 1 << (n % 9);  // 1 to 256
        const int base = static_cast<int>(random() % 256);
        Dxt1Pixels pixels;
        for (int i = 0; i < 16; ++i) {
            const auto near = [&] {
                return static_cast<uint8_t>(
                    std::clamp(base + static_cast<int>(random() % spread) - spread / 2, 0, 255));
            };
            pixels.red[i] = near();
            pixels.green[i] = near();
            pixels.blue[i] = near();
            const int kind = (n / 9) % 4;
            pixels.alpha[i] = kind == 0   ? 255
                              : kind == 1 ? static_cast<uint8_t>(random())
                              : kind == 2 ? static_cast<uint8_t>(random() % 2 ? 255 : 0)
                                          : static_cast<uint8_t>(120 + random() % 16);
        }
        if (Encoded(EncodeDxt1Block, pixels) != Encoded(EncodeDxt1BlockPlain, pixels) &&
            ++differing <= 5)
            ADD_FAILURE() << "block " << n << ": fast " << Hex(Encoded(EncodeDxt1Block, pixels))
                          << "plain " << Hex(Encoded(EncodeDxt1BlockPlain, pixels));
    }
    EXPECT_EQ(differing, 0);
}

// Hand-worked blocks, so a fault shared with the reference would show too.
TEST(Dxt1Block, HandWorkedBlocks) {
    struct Worked {
        const char* name;
        Block block;
        const char* bytes;
    };
    const Worked worked[] = {
        // 255 rounds to 31: 0xf800 twice, every pixel code 0.
        {"flat red", Filled(Rgb(255, 0, 0)), "00 f8 00 f8 00 00 00 00 "},
        // All see-through: three colours, every code 3.
        {"flat see-through", Filled(Rgb(0, 0, 255, 0)), "1f 00 1f 00 ff ff ff ff "},
        // Grey 100 is 0x632c; the see-through white (0xffff) is an end point
        // and, three colours, the smaller value goes first. Grey pixels take
        // code 0, the white one code 3.
        {"see-through white",
         Made([](int i) { return i == 4 ? Rgb(255, 255, 255, 0) : Rgb(100, 100, 100); }),
         "2c 63 ff ff 00 03 00 00 "},
    };
    for (const Worked& w : worked)
        for (const auto& e : kEncoders)
            EXPECT_EQ(Hex(Ours(w.block, e.encode)), w.bytes) << e.name << ": " << w.name;
}

}  // namespace
}  // namespace vantor
