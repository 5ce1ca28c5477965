#include "formats/dxt1_block.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantor {
namespace {

// a * b / 255, rounded, in integers.
constexpr int Mul8Bit(int a, int b) {
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

struct Colour {
    int r, g, b;
};

// A 5:6:5 value widened by shifts only (no low bits filled in), as the end
// points and the palette are compared.
Colour Widen(uint16_t c) {
    return {((c >> 11) & 31) << 3, ((c >> 5) & 63) << 2, (c & 31) << 3};
}

// The palette of two end points: four colours, or three and the
// see-through one. The third colour stands in for the fourth too, so an
// opaque pixel never takes code 3 there: an equal distance never wins.
[[gnu::always_inline]] inline void MakePalette(uint16_t end0, uint16_t end1, bool threeColours,
                                               Colour palette[4]) {
    const Colour c0 = Widen(end0);
    const Colour c1 = Widen(end1);
    // Every value is small and not negative: unsigned division is cheaper.
    const auto half = [](int a, int b) {
        return static_cast<int>(static_cast<unsigned>(a + b) / 2);
    };
    const auto third = [](int a, int b) {
        return static_cast<int>(static_cast<unsigned>(2 * a + b + 1) / 3);
    };
    palette[0] = c0;
    palette[1] = c1;
    if (threeColours) {
        palette[2] = {half(c0.r, c1.r), half(c0.g, c1.g), half(c0.b, c1.b)};
        palette[3] = palette[2];
    } else {
        palette[2] = {third(c0.r, c1.r), third(c0.g, c1.g), third(c0.b, c1.b)};
        palette[3] = {third(c1.r, c0.r), third(c1.g, c0.g), third(c1.b, c0.b)};
    }
}

// The larger value first for four colours, the smaller for three.
void OrderEnds(bool threeColours, uint16_t& end0, uint16_t& end1) {
    if (threeColours ? end0 > end1 : end0 < end1) {
        const uint16_t t = end0;
        end0 = end1;
        end1 = t;
    }
}

void PutBlock(uint16_t end0, uint16_t end1, uint32_t codes, uint8_t out[kDxt1BlockBytes]) {
    const uint32_t words[] = {end0, end1, codes & 0xFFFF, codes >> 16};
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = static_cast<uint8_t>(words[i]);
        out[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
}

#if defined(__SSE2__)

// Eight bytes in 16-bit lanes rounded to 5 bits (scale 31) or 6 (63).
__m128i Round(__m128i v, int scale) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(static_cast<short>(scale))),
                                    _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Every lane of eight 16-bit lanes set to their least (or greatest).
template <bool Least>
__m128i Extreme(__m128i a, __m128i b) {
    const auto pick = [](__m128i x, __m128i y) {
        return Least ? _mm_min_epi16(x, y) : _mm_max_epi16(x, y);
    };
    __m128i m = pick(a, b);
    m = pick(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = pick(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return pick(m, _mm_or_si128(_mm_srli_epi32(m, 16), _mm_slli_epi32(m, 16)));
}

// The first of sixteen 16-bit values (in two registers) equal to `value`.
int FirstEqual(__m128i low, __m128i high, __m128i value) {
    const int mask = _mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpeq_epi16(low, value), _mm_cmpeq_epi16(high, value)));
    return __builtin_ctz(static_cast<unsigned>(mask));
}

// The nearest-colour key of four pixels to one palette colour: the squared
// distance times 4 plus the colour's number, so the least key names the
// nearest colour and, on a tie, the first. The differences go in 16-bit
// lanes (red and green paired, blue with a zero), their squares are summed
// in 32-bit ones; keys stay below 2^20, exact in a float, whose minimum the
// processor takes in one step.
__m128 Key(__m128i redGreen, __m128i blueZero, __m128i colourRedGreen, __m128i colourBlue,
           __m128i number) {
    const __m128i drg = _mm_sub_epi16(redGreen, colourRedGreen);
    const __m128i db = _mm_sub_epi16(blueZero, colourBlue);
    const __m128i d = _mm_add_epi32(_mm_madd_epi16(drg, drg), _mm_madd_epi16(db, db));
    return _mm_cvtepi32_ps(_mm_or_si128(_mm_slli_epi32(d, 2), number));
}

void EncodeFast(const Dxt1Pixels& pixels, uint8_t out[kDxt1BlockBytes]) {
    const __m128i zero = _mm_setzero_si128();
    const auto load = [](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const __m128i red = load(pixels.red), green = load(pixels.green), blue = load(pixels.blue);
    // Lanes 0-7 and 8-15 of each channel in 5:6:5 units.
    const __m128i r[2] = {Round(_mm_unpacklo_epi8(red, zero), 31),
                          Round(_mm_unpackhi_epi8(red, zero), 31)};
    const __m128i g[2] = {Round(_mm_unpacklo_epi8(green, zero), 63),
                          Round(_mm_unpackhi_epi8(green, zero), 63)};
    const __m128i b[2] = {Round(_mm_unpacklo_epi8(blue, zero), 31),
                          Round(_mm_unpackhi_epi8(blue, zero), 31)};

    // Squared lengths of the widened colours, divided by 16 so they fit in
    // 16 bits (8r, 4g, 8b squared is 16 times 4r² + g² + 4b²).
    __m128i norm[2];
    uint16_t packed[16];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        norm[h] = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(_mm_mullo_epi16(r[h], r[h]), 2),
                                              _mm_mullo_epi16(g[h], g[h])),
                                _mm_slli_epi16(_mm_mullo_epi16(b[h], b[h]), 2));
        const __m128i p =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r[h], 11), _mm_slli_epi16(g[h], 5)), b[h]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + 8 * h), p);
    }
    const int lowest = FirstEqual(norm[0], norm[1], Extreme<true>(norm[0], norm[1]));
    const int highest = FirstEqual(norm[0], norm[1], Extreme<false>(norm[0], norm[1]));

    // Alpha under 128 is a byte that is not negative when read as signed.
    const __m128i seeThroughBytes = _mm_cmpgt_epi8(load(pixels.alpha), _mm_set1_epi8(-1));
    const bool threeColours = _mm_movemask_epi8(seeThroughBytes) != 0;
    uint16_t end0 = packed[highest];
    uint16_t end1 = packed[lowest];
    OrderEnds(threeColours, end0, end1);
    Colour palette[4];
    MakePalette(end0, end1, threeColours, palette);

    // Widened colours of pixels 4k to 4k + 3 as (red, green) and (blue, 0)
    // pairs of 16-bit lanes.
    __m128i redGreen[4], blueZero[4];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
        const __m128i wr = _mm_slli_epi16(r[h], 3);
        const __m128i wg = _mm_slli_epi16(g[h], 2);
        const __m128i wb = _mm_slli_epi16(b[h], 3);
        redGreen[2 * h] = _mm_unpacklo_epi16(wr, wg);
        redGreen[2 * h + 1] = _mm_unpackhi_epi16(wr, wg);
        blueZero[2 * h] = _mm_unpacklo_epi16(wb, zero);
        blueZero[2 * h + 1] = _mm_unpackhi_epi16(wb, zero);
    }
    // Above every key, so the first colour's keys take over.
    __m128 nearest[4];
    for (__m128& n : nearest) n = _mm_set1_ps(16777216.0f);
    const int colours = threeColours ? 3 : 4;
    for (int j = 0; j < colours; ++j) {
        const __m128i colourRedGreen = _mm_set1_epi32(palette[j].r | palette[j].g << 16);
        const __m128i colourBlue = _mm_set1_epi32(palette[j].b);
        const __m128i number = _mm_set1_epi32(j);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const __m128 key = Key(redGreen[k], blueZero[k], colourRedGreen, colourBlue, number);
            nearest[k] = _mm_min_ps(nearest[k], key);
        }
    }
    __m128i code[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        code[k] = _mm_and_si128(_mm_cvttps_epi32(nearest[k]), _mm_set1_epi32(3));
    // Codes 0 to 3 as bytes, 3 for the see-through pixels of a three-colour
    // block; then folded pairwise into 2, 4 and 8 bits: pixels 0-7 end in
    // the low 16 bits of the low half, pixels 8-15 in those of the high one.
    __m128i codes =
        _mm_packus_epi16(_mm_packs_epi32(code[0], code[1]), _mm_packs_epi32(code[2], code[3]));
    codes = _mm_or_si128(codes, _mm_and_si128(seeThroughBytes, _mm_set1_epi8(3)));
    codes = _mm_and_si128(_mm_or_si128(codes, _mm_srli_epi16(codes, 6)), _mm_set1_epi16(0xF));
    codes = _mm_and_si128(_mm_or_si128(codes, _mm_srli_epi32(codes, 12)), _mm_set1_epi32(0xFF));
    codes = _mm_or_si128(codes, _mm_srli_epi64(codes, 24));
    const uint32_t low = static_cast<uint32_t>(_mm_cvtsi128_si32(codes)) & 0xFFFF;
    const uint32_t high = static_cast<uint32_t>(_mm_extract_epi16(codes, 4));
    PutBlock(end0, end1, low | high << 16, out);
}

#endif

}  // namespace

void EncodeDxt1BlockPlain(const Dxt1Pixels& pixels, uint8_t out[kDxt1BlockBytes]) {
    uint16_t packed[16];
    Colour widened[16];
    int norm[16];
    bool threeColours = false;
    for (int i = 0; i < 16; ++i) {
        const int r5 = Mul8Bit(pixels.red[i], 31);
        const int g6 = Mul8Bit(pixels.green[i], 63);
        const int b5 = Mul8Bit(pixels.blue[i], 31);
        packed[i] = static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5);
        widened[i] = Widen(packed[i]);
        const Colour& c = widened[i];
        norm[i] = c.r * c.r + c.g * c.g + c.b * c.b;
        threeColours |= pixels.alpha[i] < 128;
    }
    int lowest = 0, highest = 0;
    for (int i = 1; i < 16; ++i) {
        if (norm[i] < norm[lowest]) lowest = i;
        if (norm[i] > norm[highest]) highest = i;
    }
    uint16_t end0 = packed[highest];
    uint16_t end1 = packed[lowest];
    OrderEnds(threeColours, end0, end1);
    Colour palette[4];
    MakePalette(end0, end1, threeColours, palette);

    uint32_t codes = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t code = 3;
        if (!threeColours || pixels.alpha[i] >= 128) {
            int best = -1;
            for (uint32_t j = 0; j < (threeColours ? 3u : 4u); ++j) {
                const int dr = widened[i].r - palette[j].r;
                const int dg = widened[i].g - palette[j].g;
                const int db = widened[i].b - palette[j].b;
                const int d = dr * dr + dg * dg + db * db;
                if (best < 0 || d < best) {
                    best = d;
                    code = j;
                }
            }
        }
        codes |= code << (2 * i);
    }
    PutBlock(end0, end1, codes, out);
}

void EncodeDxt1Block(const Dxt1Pixels& pixels, uint8_t out[kDxt1BlockBytes]) {
#if defined(__SSE2__)
    EncodeFast(pixels, out);
#else
    EncodeDxt1BlockPlain(pixels, out);
#endif
}

}  // namespace vantor
