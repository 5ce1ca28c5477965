#include "engine/frame.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "engine/canvas_image.h"
#include "platform/canvas.h"

namespace vantor {
namespace {

std::string N(int64_t value) { return std::to_string(value); }

// The four band sizes; 64-bit so that sums of any stored values are exact.
struct Bands {
    int64_t left, right, top, bottom;
};

// Corner squares first, then the four trapezoids whose slanted sides split
// each corner along its diagonal; the squares fill the seam that the
// anti-aliased diagonals would otherwise leave.
// `origin` is where the canvas's top-left corner lies on the image.
void PaintBands(Canvas& canvas, int64_t originX, int64_t originY, int64_t W, int64_t H,
                const Bands& b) {
    const ConversionSettings& s = Settings();
    const CanvasColor top = HexCanvasColor(s.SolidTopColor, 255);
    const CanvasColor right = HexCanvasColor(s.SolidRightColor, 255);
    const CanvasColor bottom = HexCanvasColor(s.SolidBottomColor, 255);
    const CanvasColor left = HexCanvasColor(s.SolidLeftColor, 255);
    const int64_t L = b.left, R = b.right, T = b.top, B = b.bottom;

    CanvasPainter painter(canvas);
    if (!painter.Ready()) return;
    painter.Translate(static_cast<double>(-originX), static_cast<double>(-originY));
    auto rectangle = [&](CanvasColor color, int64_t x, int64_t y, int64_t w, int64_t h) {
        painter.SetFill(color);
        painter.AddRectangle(static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                             static_cast<double>(h));
        painter.FillPath();
    };
    auto path = [&](CanvasColor color, const std::string& commands) {
        painter.SetFill(color);
        if (painter.AddPath(commands)) painter.FillPath();
    };
    rectangle(top, 0, 0, L, T);
    rectangle(right, W - R, 0, R, T);
    rectangle(bottom, W - R, H - B, R, B);
    rectangle(left, 0, H - B, L, B);
    path(top, "M 0 0 l " + N(W) + " 0 l -" + N(R) + " " + N(T) + " l -" + N(W - L - R) + " 0 Z");
    path(right, "M " + N(W) + " 0 l 0 " + N(H) + " l -" + N(R) + " -" + N(B) + " l 0 -" +
                    N(H - T - B) + " Z");
    path(bottom, "M " + N(W) + " " + N(H) + " l -" + N(W) + " 0 l " + N(L) + " -" + N(B) +
                     " l " + N(W - L - R) + " 0 Z");
    path(left, "M 0 " + N(H) + " l 0 -" + N(H) + " l " + N(L) + " " + N(T) + " l 0 " +
                   N(H - T - B) + " Z");
}

// A part of the image that the frame may cover, top-left corner and size.
struct Region {
    int x, y, width, height;
};

// The four bands when they lie side by side inside the image (their inner
// edges run along whole pixels, so nothing is drawn beyond them); the whole
// image for sizes that overlap, overrun or are negative, where the shapes
// can land anywhere.
std::vector<Region> FrameRegions(int W, int H, const Bands& b) {
    const bool inside = b.left >= 0 && b.right >= 0 && b.top >= 0 && b.bottom >= 0 &&
                        b.left + b.right <= W && b.top + b.bottom <= H;
    if (!inside) return {{0, 0, W, H}};
    const int L = static_cast<int>(b.left), R = static_cast<int>(b.right);
    const int T = static_cast<int>(b.top), B = static_cast<int>(b.bottom);
    const int middle = H - T - B;
    std::vector<Region> regions;
    for (const Region& r : {Region{0, 0, W, T}, Region{0, H - B, W, B}, Region{0, T, L, middle},
                            Region{W - R, T, R, middle}})
        if (r.width > 0 && r.height > 0) regions.push_back(r);
    return regions;
}

// The frame over one region as a 32-bit bitmap with straight alpha: the
// bands drawn at full opacity, then faded as a whole to the frame's opacity.
FiImage FrameLayer(const Region& r, int W, int H, const Bands& b) {
    Canvas bands = CreateCanvas(r.width, r.height);
    if (!bands) return nullptr;
    PaintBands(bands, r.x, r.y, W, H, b);
    Canvas faded = CreateCanvas(r.width, r.height);
    if (!faded) return nullptr;
    DrawCanvas(faded, bands, 0, 0, Settings().SolidOpacity);
    return BitmapFromCanvas(faded);
}

}  // namespace

FiImage DrawFrame(FiImage image, int width, int height) {
    const ConversionSettings& s = Settings();
    if (s.DoFrame == 0 || !image) return image;
    if (FreeImage_GetBPP(image.get()) != 24) image.reset(FreeImage_ConvertTo24Bits(image.get()));
    if (s.DoFrame != 1 || !image) return image;
    // The frame is laid over an image of the size it was drawn for.
    if (ImageWidth(image) != width || ImageHeight(image) != height) return nullptr;

    // Drawn and composited band by band: the cost follows the bands, not the
    // image. Every layer is drawn before any is laid down, so a canvas that
    // cannot be made skips the whole frame.
    const Bands bands{s.SolidLeft, s.SolidRight, s.SolidTop, s.SolidBottom};
    std::vector<std::pair<Region, FiImage>> layers;
    for (const Region& r : FrameRegions(width, height, bands)) {
        FiImage layer = FrameLayer(r, width, height, bands);
        if (!layer) return image;
        layers.emplace_back(r, std::move(layer));
    }
    for (const auto& [r, layer] : layers)
        if (!CompositeOnto(image.get(), layer.get(), r.x, r.y)) return nullptr;
    layers.clear();
    ReturnScratchMemory();
    return image;
}

}  // namespace vantor
