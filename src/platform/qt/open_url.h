#pragma once
// The shell's "open": web pages, "mailto:" addresses and local files go to
// the desktop's handler (xdg-open). Whatever it answers is ignored. Main
// thread only.
#include <QString>

namespace vantor {

// A web or mailto address.
void OpenInBrowser(const QString& address);
// A local file; a missing file is ignored.
void OpenLocalFile(const QString& path);

}  // namespace vantor
