/*
 * Passes web addresses and existing local files to QDesktopServices.
 */
#include "platform/qt/open_url.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vantor {

void OpenInBrowser(const QString& address) {
    (void)QDesktopServices::openUrl(QUrl(address));
}

void OpenLocalFile(const QString& path) {
    // Directories also fail isFile, so they are ignored.
    if (!QFileInfo(path).isFile()) return;
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace vantor
