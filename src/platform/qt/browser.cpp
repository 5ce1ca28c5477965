/*
 * Passes a target to the desktop's opener, or to a test hook when one is set.
 */
#include "platform/qt/browser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vantor {
namespace {

std::function<void(const QString&)>& Hook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

}  // namespace

void OpenInBrowser(const std::string& target) {
    const QString text = QString::fromStdString(target);
    if (Hook()) {
        Hook()(text);
        return;
    }
    QUrl url(text);
    // A target with no scheme, such as "docs/guide.pdf", becomes a file URL for its absolute path
    // under the current folder.
    if (url.scheme().isEmpty()) url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    (void)QDesktopServices::openUrl(url);
}

void SetBrowserHook(std::function<void(const QString&)> hook) {
    Hook() = std::move(hook);
}

}  // namespace vantor
