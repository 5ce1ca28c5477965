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
    for (const ThemePicture& picture : CollectThemePictures(buttons, icons, toolbarIcons)) {
        const QPixmap pixmap = DecodeThemePicture(picture.png);
        if (!pixmap.isNull()) SetPicture(picture.slot, pixmap);
    }
}

void SetToolbarIconSize(QToolBar* toolbar, int size) {
    if (!toolbar) return;
    toolbar->setIconSize(QSize(size, size));
    toolbar->adjustSize();
    toolbar->updateGeometry();
}

}  // namespace vantor
