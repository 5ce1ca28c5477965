/*
 * Turns icon-slot pictures into QIcons suited to the application's palette. SlotIcon joins a
 * slot's picture and its larger copy, passing each through ForPalette, which on a dark window
 * colour lightens dark pixels on the drawing's outline; AtDrawingEdge decides what counts as
 * outline. ProgramIcon registers the embedded resources before adding the program picture at each
 * listed size.
 */
#include "ui/icons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include "ui/builtin_pictures.h"
#include "ui/pictures.h"

namespace vantor {
namespace {

// HSL lightness (0..255) below which a colour counts as dark.
constexpr int kDarkLightness = 100;
// Alpha below which a pixel counts as background.
constexpr int kSeeThrough = 128;

// A pixel is on the edge when any pixel of its 3 x 3 block lies outside the image or is mostly
// transparent; pixel (0, 5) always is, since x - 1 is -1.
bool AtDrawingEdge(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height()) return true;
            if (qAlpha(image.pixel(nx, ny)) < kSeeThrough) return true;
        }
    }
    return false;
}

constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

bool IsDarkPalette(const QPalette& palette) {
    // Half the 0..255 lightness range; a separate threshold from kDarkLightness, which picks the
    // pixels to change.
    return palette.color(QPalette::Window).lightness() < 128;
}

QPixmap ForPalette(const QPixmap& picture, const QPalette& palette) {
    if (picture.isNull() || !IsDarkPalette(palette)) return picture;
    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage adapted = source;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            // Only fully transparent pixels are skipped; half-transparent ones can still be
            // lightened.
            if (qAlpha(pixel) == 0) continue;
            const QColor color = QColor::fromRgb(pixel);
            const int lightness = color.lightness();
            if (lightness >= kDarkLightness || !AtDrawingEdge(source, x, y)) continue;
            // Lightness is mirrored: 40 becomes 215, 99 becomes 156.
            QColor light = QColor::fromHsl(color.hslHue(), color.hslSaturation(), 255 - lightness);
            light.setAlpha(qAlpha(pixel));
            adapted.setPixel(x, y, light.rgba());
        }
    }
    QPixmap result = QPixmap::fromImage(adapted);
    // Keeps the original's device pixel ratio, so the copy draws at the same size.
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

QIcon SlotIcon(int slot) {
    const QPalette palette = QGuiApplication::palette();
    QIcon icon;
    const QPixmap picture = Picture(slot);
    // An empty slot gives a null icon without consulting the larger copy.
    if (picture.isNull()) return icon;
    icon.addPixmap(ForPalette(picture, palette));
    const QPixmap large = LargePicture(slot);
    if (!large.isNull()) icon.addPixmap(ForPalette(large, palette));
    return icon;
}

QIcon ProgramIcon() {
    // Needed before addFile, so the ":/pictures/" paths resolve.
    RegisterPictureResources();
    QIcon icon;
    for (int size : kProgramIconSizes)
        icon.addFile(QStringLiteral(":/pictures/program-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace vantor
