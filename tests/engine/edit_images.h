#pragma once
// Small images with known pixels in every depth the editing steps care
// about, an exact comparison, and a heap-growth probe that shows a step
// leaking the image it was given.
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/image.h"

namespace vantor::test {

enum class Kind { Bits1, Bits4, Bits8, Grey16, Bits24, Bits32, Rgb48, Rgba64, Rgbf96, Float32 };

inline const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Bits1:
            return "Bits1";
        case Kind::Bits4:
            return "Bits4";
        case Kind::Bits8:
            return "Bits8";
        case Kind::Grey16:
            return "Grey16";
        case Kind::Bits24:
            return "Bits24";
        case Kind::Bits32:
            return "Bits32";
        case Kind::Rgb48:
            return "Rgb48";
        case Kind::Rgba64:
            return "Rgba64";
        case Kind::Rgbf96:
            return "Rgbf96";
        case Kind::Float32:
            return "Float32";
    }
    return "?";
}

// A deterministic, colourful pattern: no two neighbours alike, so a mirrored,
// rotated or misplaced pixel shows.
inline uint8_t Channel(int x, int y, int c) {
    return static_cast<uint8_t>((x * 53 + y * 97 + c * 71 + x * y * 13) & 0xFF);
}

// The 8-bit level of the one-channel kinds (16-bit grey, float): the pattern's
// first channel, with the last pixel at full scale, so that stretching the
// range min..max over 0..255 (min is 0 at the first pixel) gives these very
// levels back.
inline uint8_t GreyLevel(int x, int y, int width, int height) {
    return x == width - 1 && y == height - 1 ? 255 : Channel(x, y, 0);
}
// Palette entry and index of the palette kinds.
inline RGBQUAD PaletteEntry(int i) {
    return RGBQUAD{Channel(i, 2, 2), Channel(i, 1, 1), Channel(i, 0, 0), 0};
}
inline int PaletteIndex(int x, int y, int colours) {
    return (x * 3 + y * 5) % colours;
}
// Alpha of the kinds that have one.
inline uint8_t AlphaLevel(int x) {
    return static_cast<uint8_t>(255 - x * 20);
}

inline FiImage MakeImage(Kind kind, int width = 7, int height = 5) {
    FIBITMAP* dib = nullptr;
    switch (kind) {
        case Kind::Bits1:
        case Kind::Bits4:
        case Kind::Bits8: {
            const int bpp = kind == Kind::Bits1 ? 1 : kind == Kind::Bits4 ? 4 : 8;
            dib = FreeImage_Allocate(width, height, bpp);
            RGBQUAD* palette = FreeImage_GetPalette(dib);
            const int colours = 1 << bpp;
            for (int i = 0; i < colours; ++i) palette[i] = PaletteEntry(i);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    BYTE index = static_cast<BYTE>(PaletteIndex(x, y, colours));
                    FreeImage_SetPixelIndex(dib, x, y, &index);
                }
            break;
        }
        case Kind::Grey16:
            dib = FreeImage_AllocateT(FIT_UINT16, width, height, 16);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(dib, y));
                for (int x = 0; x < width; ++x)
                    line[x] = static_cast<uint16_t>(GreyLevel(x, y, width, height) * 257);
            }
            break;
        case Kind::Bits24:
        case Kind::Bits32: {
            const int bytes = kind == Kind::Bits24 ? 3 : 4;
            dib = FreeImage_Allocate(width, height, bytes * 8);
            for (int y = 0; y < height; ++y) {
                BYTE* line = FreeImage_GetScanLine(dib, y);
                for (int x = 0; x < width; ++x) {
                    BYTE* p = line + x * bytes;
                    p[FI_RGBA_RED] = Channel(x, y, 0);
                    p[FI_RGBA_GREEN] = Channel(x, y, 1);
                    p[FI_RGBA_BLUE] = Channel(x, y, 2);
                    if (bytes == 4) p[FI_RGBA_ALPHA] = AlphaLevel(x);
                }
            }
            break;
        }
        case Kind::Rgb48:
            dib = FreeImage_AllocateT(FIT_RGB16, width, height, 48);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(dib, y));
                for (int x = 0; x < width; ++x)
                    line[x] = {static_cast<WORD>(Channel(x, y, 0) * 257),
                               static_cast<WORD>(Channel(x, y, 1) * 257),
                               static_cast<WORD>(Channel(x, y, 2) * 257)};
            }
            break;
        case Kind::Rgba64:
            dib = FreeImage_AllocateT(FIT_RGBA16, width, height, 64);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(dib, y));
                for (int x = 0; x < width; ++x)
                    line[x] = {static_cast<WORD>(Channel(x, y, 0) * 257),
                               static_cast<WORD>(Channel(x, y, 1) * 257),
                               static_cast<WORD>(Channel(x, y, 2) * 257),
                               static_cast<WORD>(AlphaLevel(x) * 257)};
            }
            break;
        case Kind::Rgbf96:
            dib = FreeImage_AllocateT(FIT_RGBF, width, height, 96);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(dib, y));
                for (int x = 0; x < width; ++x)
                    line[x] = {Channel(x, y, 0) / 255.0f, Channel(x, y, 1) / 255.0f,
                               Channel(x, y, 2) / 255.0f};
            }
            break;
        case Kind::Float32:
            dib = FreeImage_AllocateT(FIT_FLOAT, width, height, 32);
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<float*>(FreeImage_GetScanLine(dib, y));
                for (int x = 0; x < width; ++x) line[x] = GreyLevel(x, y, width, height) / 255.0f;
            }
            break;
    }
    return FiImage(dib);
}

inline FiImage Clone(const FiImage& image) {
    return FiImage(FreeImage_Clone(image.get()));
}

// The 8-bit bitmap an image of `kind` stands for, written pixel by pixel from
// the pattern above with no FreeImage conversion: palette colours looked up,
// 16-bit channels cut to their high byte, grey and float levels stretched over
// 0..255 (which gives the pattern's levels back). `bpp` 24 drops the alpha,
// 32 keeps it (opaque for kinds without one). The float RGB kind has no such
// picture: its only road to 8 bits is the Drago03 tone map, so it gives none.
inline FiImage KnownPixels(Kind kind, unsigned bpp, int width = 7, int height = 5) {
    if (kind == Kind::Rgbf96) return nullptr;
    FiImage out(FreeImage_Allocate(width, height, static_cast<int>(bpp)));
    const int bytes = static_cast<int>(bpp) / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(out.get(), y);
        for (int x = 0; x < width; ++x) {
            BYTE* p = line + x * bytes;
            RGBQUAD c{Channel(x, y, 2), Channel(x, y, 1), Channel(x, y, 0), 255};
            switch (kind) {
                case Kind::Bits1:
                case Kind::Bits4:
                case Kind::Bits8: {
                    const int colours = kind == Kind::Bits1 ? 2 : kind == Kind::Bits4 ? 16 : 256;
                    c = PaletteEntry(PaletteIndex(x, y, colours));
                    c.rgbReserved = 255;
                    break;
                }
                case Kind::Grey16:
                case Kind::Float32: {
                    const BYTE level = GreyLevel(x, y, width, height);
                    c = RGBQUAD{level, level, level, 255};
                    break;
                }
                case Kind::Bits32:
                case Kind::Rgba64:
                    c.rgbReserved = AlphaLevel(x);
                    break;
                default:
                    break;
            }
            p[FI_RGBA_RED] = c.rgbRed;
            p[FI_RGBA_GREEN] = c.rgbGreen;
            p[FI_RGBA_BLUE] = c.rgbBlue;
            if (bytes == 4) p[FI_RGBA_ALPHA] = c.rgbReserved;
        }
    }
    return out;
}

inline std::string Describe(FIBITMAP* dib) {
    if (!dib) return "no image";
    return "type " + std::to_string(FreeImage_GetImageType(dib)) + ", " +
           std::to_string(FreeImage_GetBPP(dib)) + " bpp, " +
           std::to_string(FreeImage_GetWidth(dib)) + "x" + std::to_string(FreeImage_GetHeight(dib));
}

// Exact equality of type, depth, size, palette and every pixel byte.
inline ::testing::AssertionResult SameImage(FIBITMAP* actual, FIBITMAP* expected) {
    if (!actual || !expected)
        return ::testing::AssertionFailure()
               << "actual: " << Describe(actual) << "; expected: " << Describe(expected);
    if (Describe(actual) != Describe(expected))
        return ::testing::AssertionFailure()
               << "actual: " << Describe(actual) << "; expected: " << Describe(expected);
    const unsigned colours = FreeImage_GetColorsUsed(expected);
    if (colours != FreeImage_GetColorsUsed(actual) ||
        (colours && std::memcmp(FreeImage_GetPalette(actual), FreeImage_GetPalette(expected),
                                colours * sizeof(RGBQUAD)) != 0))
        return ::testing::AssertionFailure() << "palettes differ";
    const unsigned lineBytes = FreeImage_GetLine(expected);
    for (unsigned y = 0; y < FreeImage_GetHeight(expected); ++y)
        if (std::memcmp(FreeImage_GetScanLine(actual, y), FreeImage_GetScanLine(expected, y),
                        lineBytes) != 0)
            return ::testing::AssertionFailure() << "pixels differ in row " << y;
    return ::testing::AssertionSuccess();
}

inline RGBQUAD PixelColor(FIBITMAP* dib, unsigned x, unsigned y) {
    RGBQUAD colour{};
    FreeImage_GetPixelColor(dib, x, y, &colour);
    return colour;
}

// Bytes the heap grew by over `rounds` calls, after one warm-up call. A step
// that keeps the image it was given grows it by an image per call. Under
// AddressSanitizer the glibc counters stand still; its leak checker takes over.
inline long long HeapGrowth(const std::function<void()>& call, int rounds = 24) {
    call();
    const long long before = static_cast<long long>(mallinfo2().uordblks);
    for (int i = 0; i < rounds; ++i) call();
    return static_cast<long long>(mallinfo2().uordblks) - before;
}

}  // namespace vantor::test
