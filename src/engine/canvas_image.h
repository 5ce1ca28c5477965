#pragma once
// Hand-over between drawing canvases and FreeImage bitmaps for the frame and
// the watermark: straight alpha on both sides, so nothing is lost on the way.
#include <cstdint>
#include <string>

#include "engine/image.h"
#include "platform/canvas.h"

namespace vantor {

// A 32-bit FreeImage bitmap with alpha holding the canvas, or empty.
FiImage BitmapFromCanvas(const Canvas& canvas);

// The bitmap widened to 32 bits with alpha, as a canvas, or empty.
Canvas CanvasFromBitmap(FIBITMAP* bitmap);

// A picture file decoded by FreeImage (any format it reads), or empty, with
// the reason in *why. A picture larger than the watermark limit
// (size_limits.h) is refused from its header, before it is decoded.
FiImage LoadPictureFile(const std::string& path, std::string* why = nullptr);

// Lays a 32-bit bitmap with alpha over the part of a 24-bit image whose
// top-left corner is (x, y), in place, with FreeImage_Composite's own blend:
// the pixels come out as a composite of the whole image with the layer pasted
// at (x, y) would give them, and the rest of the image is never touched. The
// layer must lie inside the image. False when FreeImage cannot do it.
[[nodiscard]] bool CompositeOnto(FIBITMAP* image, FIBITMAP* layer, int x, int y);

// Gives the heap's free memory back to the system. The drawing steps call it
// when done: their canvases and strips are small enough for the allocator to
// keep after freeing, and that memory would otherwise stay resident under
// the much larger buffers of the mipmaps and the save that follow.
void ReturnScratchMemory();

// "RRGGBB" as a canvas colour with the given opacity (clamped to 0..255).
CanvasColor HexCanvasColor(const std::string& hex, int64_t opacity);

}  // namespace vantor
