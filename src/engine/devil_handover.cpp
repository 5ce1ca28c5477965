#include "engine/devil_handover.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vantor {
namespace {

std::atomic<bool> gBgraOnly{false};

bool IsBitmapOf(FIBITMAP* image, unsigned bpp) {
    return FreeImage_GetImageType(image) == FIT_BITMAP && FreeImage_GetBPP(image) == bpp;
}

// True when no pixel of a 32-bit bitmap has an alpha below 255. Ands whole
// pixels so the loop stays simple enough to vectorise; stops at the first
// row that shows transparency.
bool EveryPixelOpaque(FIBITMAP* image) {
    const unsigned width = FreeImage_GetWidth(image);
    const unsigned height = FreeImage_GetHeight(image);
    for (unsigned y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(image, y));
        uint32_t all = 0xFFFFFFFFu;
        for (unsigned x = 0; x < width; ++x) all &= row[x];
        if ((all & FI_RGBA_ALPHA_MASK) != FI_RGBA_ALPHA_MASK) return false;
    }
    return true;
}

static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2,
              "FreeImage keeps its pixels in blue, green, red order here");

// Rows of a 24- or 32-bit bitmap as tight BGR rows, bottom row first.
// FreeImage's own raw conversion asks for the image's colour type on every
// row, which for a 32-bit bitmap is a pass over all of its alpha: quadratic.
void WriteBgrRows(FIBITMAP* image, uint8_t* to) {
    const unsigned width = FreeImage_GetWidth(image);
    const unsigned height = FreeImage_GetHeight(image);
    const unsigned stride = FreeImage_GetBPP(image) / 8;
    const size_t pitch = static_cast<size_t>(width) * 3;
    for (unsigned y = 0; y < height; ++y, to += pitch) {
        const uint8_t* from = FreeImage_GetScanLine(image, y);
        if (stride == 3) {
            std::memcpy(to, from, pitch);
            continue;
        }
        // Four bytes in, four out, three steps on: each pixel's alpha is
        // overwritten by the next pixel's blue. The row's last pixel goes
        // byte by byte so nothing is written past it.
        for (unsigned x = 0; x + 1 < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, from + 4 * x, 4);
            std::memcpy(to + 3 * x, &pixel, 4);
        }
        const uint8_t* last = from + 4 * (width - 1);
        uint8_t* end = to + 3 * (width - 1);
        end[0] = last[FI_RGBA_BLUE];
        end[1] = last[FI_RGBA_GREEN];
        end[2] = last[FI_RGBA_RED];
    }
}

}  // namespace

HandOverLayout LayoutFor(FIBITMAP* image) {
    if (!image || gBgraOnly) return HandOverLayout::Bgra;
    if (IsBitmapOf(image, 24)) return HandOverLayout::Bgr;
    if (IsBitmapOf(image, 32) && EveryPixelOpaque(image)) return HandOverLayout::Bgr;
    return HandOverLayout::Bgra;
}

bool HandOverToDevil(FIBITMAP* image) {
    if (!image || !FreeImage_HasPixels(image)) return false;
    const uint64_t width = FreeImage_GetWidth(image);
    const uint64_t height = FreeImage_GetHeight(image);
    const bool bgr = LayoutFor(image) == HandOverLayout::Bgr;
    const unsigned channels = bgr ? 3 : 4;
    const uint64_t pitch = width * channels;
    if (width == 0 || height == 0 ||
        pitch > static_cast<uint64_t>(std::numeric_limits<int>::max()) ||
        pitch * height > std::numeric_limits<ILuint>::max())
        return false;

    // DevIL allocates the pixels itself when given none; the rows are then
    // written straight into them.
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH);
    if (!ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height),
                    static_cast<ILuint>(depth), static_cast<ILubyte>(channels),
                    bgr ? IL_BGR : IL_BGRA, IL_UNSIGNED_BYTE, nullptr))
        return false;
    ILubyte* pixels = ilGetData();
    if (!pixels) return false;
    if (bgr)
        WriteBgrRows(image, pixels);
    else
        FreeImage_ConvertToRawBits(pixels, image, static_cast<int>(pitch), 32, FI_RGBA_RED_MASK,
                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    return true;
}

void TurnLevelsTopDown() {
    const ILuint name = static_cast<ILuint>(ilGetInteger(IL_CUR_IMAGE));
    const ILint levels = ilGetInteger(IL_NUM_MIPMAPS);
    for (ILint level = 0; level <= levels; ++level) {
        // Mipmap choices count from the bound image, so bind it each time.
        ilBindImage(name);
        if (!ilActiveMipmap(static_cast<ILuint>(level))) break;
        if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_UPPER_LEFT) continue;
        if (iluFlipImage()) ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    }
    ilBindImage(name);
}

void UseBgraHandOverOnly(bool on) {
    gBgraOnly = on;
}
void ResetHandOverForTests() {
    gBgraOnly = false;
}

}  // namespace vantor
