#include "ui/themes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QToolBar>

#include "ui/pictures.h"

namespace vantor {

QPixmap DecodeThemePicture(const std::string& png) {
    QByteArray bytes(png.data(), static_cast<qsizetype>(png.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    // Read the header first: a picture that claims a huge canvas is refused
    // before anything is allocated for it.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.width() > kMaxThemePicturePixels ||
        claimed.height() > kMaxThemePicturePixels)
        return {};
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QPixmap::fromImage(image);
}

void ApplyTheme(bool buttons, bool icons, bool toolbarIcons) {
    const std::vector<ThemePicture> pictures = CollectThemePictures(buttons, icons, toolbarIcons);
    // A replaced picture drops the larger copy it had, which showed the old
    // picture; the theme's own larger copy, if any, follows.
    for (const ThemePicture& picture : pictures) {
        if (picture.large) continue;
        const QPixmap pixmap = DecodeThemePicture(picture.png);
        if (pixmap.isNull()) continue;
        SetPicture(picture.slot, pixmap);
        SetLargePicture(picture.slot, QPixmap());
    }
    for (const ThemePicture& picture : pictures) {
        if (!picture.large) continue;
        const QPixmap pixmap = DecodeThemePicture(picture.png);
        if (!pixmap.isNull() && !Picture(picture.slot).isNull())
            SetLargePicture(picture.slot, pixmap);
    }
}

void SetToolbarIconSize(QToolBar* toolbar, int size) {
    if (!toolbar) return;
    toolbar->setIconSize(QSize(size, size));
    toolbar->adjustSize();
    toolbar->updateGeometry();
}

}  // namespace vantor
