/*
 * Moves pixels between the engine's Canvas and FreeImage bitmaps, loads a picture file within the
 * watermark size limits, and pastes one bitmap over another. Canvas pixels travel as 32-bit values
 * holding alpha, red, green and blue from the high byte down. FreeImage stores its rows bottom-up,
 * so both conversions flip the row order. Bitmaps are owned through FiImage.
 */
#include "engine/canvas_image.h"

#include <malloc.h>

#include <string>
#include <vector>

#include "engine/size_limits.h"
#include "engine/transform.h"
#include "platform/files.h"

namespace vantor {

FiImage BitmapFromCanvas(const Canvas& canvas) {
    std::vector<uint32_t> pixels = CanvasPixels(canvas);
    // A canvas that yields no pixels gives no bitmap.
    if (pixels.empty()) return nullptr;
    FiImage bitmap(FreeImage_Allocate(canvas.width, canvas.height, 32, FI_RGBA_RED_MASK,
                                      FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) return nullptr;
    for (int y = 0; y < canvas.height; ++y) {
        // FreeImage keeps its rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), canvas.height - 1 - y);
        // Row y of the canvas starts at y times its width in the packed list.
        const uint32_t* from = pixels.data() + static_cast<size_t>(y) * canvas.width;
        for (int x = 0; x < canvas.width; ++x, row += 4) {
            // Example: 0x80FF2010 gives red 0xFF, green 0x20, blue 0x10 and alpha 0x80.
            row[FI_RGBA_RED] = static_cast<BYTE>(from[x] >> 16);
            row[FI_RGBA_GREEN] = static_cast<BYTE>(from[x] >> 8);
            row[FI_RGBA_BLUE] = static_cast<BYTE>(from[x]);
            row[FI_RGBA_ALPHA] = static_cast<BYTE>(from[x] >> 24);
        }
    }
    return bitmap;
}

Canvas CanvasFromBitmap(FIBITMAP* bitmap) {
    if (!bitmap || !FreeImage_HasPixels(bitmap)) return {};
    // Every source is widened to 32 bits so the loop can read four bytes per pixel.
    FiImage wide(FreeImage_ConvertTo32Bits(bitmap));
    if (!wide) {
        // High-precision types go through the standard 8-bit form first.
        FiImage standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
        if (standard) wide.reset(FreeImage_ConvertTo32Bits(standard.get()));
    }
    if (!wide) return {};
    const int width = ImageWidth(wide);
    const int height = ImageHeight(wide);
    // Sides above 32767 are refused, and so are empty ones.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(wide.get(), height - 1 - y);
        for (int x = 0; x < width; ++x, row += 4)
            pixels.push_back(static_cast<uint32_t>(row[FI_RGBA_ALPHA]) << 24 |
                             static_cast<uint32_t>(row[FI_RGBA_RED]) << 16 |
                             static_cast<uint32_t>(row[FI_RGBA_GREEN]) << 8 | row[FI_RGBA_BLUE]);
    }
    return CanvasFromPixels(width, height, pixels);
}

FiImage LoadPictureFile(const std::string& path, std::string* why) {
    // Writes the reason only when the caller asked for one; every failure returns a null image.
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (QueryPath(path).kind != PathInfo::File) return fail("cannot be read");
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // The file's content is checked first; its name's extension is used only when the content
    // gives no answer.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return fail("cannot be read");
    // Formats that can read just the header are size-checked before any pixels are decoded, so an
    // oversized picture is refused without loading it.
    if (FreeImage_FIFSupportsNoPixels(format)) {
        FiImage header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
        if (!header) return fail("cannot be read");
        const ImageSize size{ImageWidth(header), ImageHeight(header)};
        if (!WatermarkSizeFits(size))
            return fail("is too large (" + std::to_string(size.width) + " x " +
                        std::to_string(size.height) + " pixels)");
    }
    FiImage picture(FreeImage_Load(format, path.c_str(), 0));
    if (!picture || !FreeImage_HasPixels(picture.get())) return fail("cannot be read");
    // This second check covers formats that have no header-only loading.
    if (!WatermarkSizeFits({ImageWidth(picture), ImageHeight(picture)}))
        return fail("is too large (" + std::to_string(ImageWidth(picture)) + " x " +
                    std::to_string(ImageHeight(picture)) + " pixels)");
    return picture;
}

bool CompositeOnto(FIBITMAP* image, FIBITMAP* layer, int x, int y) {
    if (!image || !layer || x < 0 || y < 0) return false;
    const int64_t right = int64_t{x} + FreeImage_GetWidth(layer);
    const int64_t bottom = int64_t{y} + FreeImage_GetHeight(layer);
    // The layer must lie wholly inside the image. Example: a 20 x 10 layer at x 85 on a 100-wide
    // image gives right 105 and is refused.
    if (right > FreeImage_GetWidth(image) || bottom > FreeImage_GetHeight(image)) return false;
    // The part of the image under the layer becomes the background that the layer is blended over.
    FiImage under(FreeImage_Copy(image, x, y, static_cast<int>(right), static_cast<int>(bottom)));
    if (!under) return false;
    FiImage blended(FreeImage_Composite(layer, FALSE, nullptr, under.get()));
    if (!blended) return false;
    return FreeImage_Paste(image, blended.get(), x, y, 256);  // 256: copy, not blend
}

// Asks the C library to give freed heap pages back to the system.
void ReturnScratchMemory() { malloc_trim(0); }

CanvasColor HexCanvasColor(const std::string& hex, int64_t opacity) {
    const uint32_t color = ColorFromHex(hex);  // red + 256 * green + 65536 * blue
    // Example: a color value of 0x332211 gives red 0x11, green 0x22 and blue 0x33.
    return CanvasColor{static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
                       static_cast<uint8_t>((color >> 16) & 0xFF), OpacityByte(opacity)};
}

}  // namespace vantor
