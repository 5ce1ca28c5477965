#pragma once
// One DXT1 block: sixteen pixels in, eight bytes out, chosen exactly as
// DevIL 1.7.8 chose them, so the textures this program writes keep the bytes
// of every texture it wrote while DevIL wrote them:
// - each pixel rounded to 5:6:5 (r * 31 / 255 and g * 63 / 255, rounded);
// - a pixel whose alpha is under 128 is see-through; a block with one gets
//   three colours and the see-through code 3, others get four colours;
// - the end points are the first pixel of least and the first of greatest
//   squared length, the 5:6:5 values widened back by shifts alone; the
//   larger 16-bit value goes first in a four-colour block, the smaller in a
//   three-colour one (equal end points stay as found);
// - each opaque pixel takes the nearest palette colour, the first on a tie.
// Pure and thread-safe: any number of blocks may be encoded at once.
#include <cstdint>

namespace vantor {

// The block's pixels, row by row from the top row, left to right.
struct Dxt1Pixels {
    uint8_t blue[16];
    uint8_t green[16];
    uint8_t red[16];
    uint8_t alpha[16];
};

constexpr int kDxt1BlockBytes = 8;

// Writes the block's eight bytes: the two end points and the sixteen 2-bit
// codes (first pixel in the lowest bits), little-endian. Works on all
// sixteen pixels at once with the processor's vector instructions.
void EncodeDxt1Block(const Dxt1Pixels& pixels, uint8_t out[kDxt1BlockBytes]);

// The same bytes, one pixel at a time, the rules as written above: the
// encoder where there are no vector instructions, and the yardstick the
// fast one is tested against.
void EncodeDxt1BlockPlain(const Dxt1Pixels& pixels, uint8_t out[kDxt1BlockBytes]);

}  // namespace vantor
