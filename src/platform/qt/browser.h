#pragma once
// The shell's "open" verb: web pages, mailto: addresses and local documents.
// Main (GUI) thread only.
#include <QString>
#include <functional>
#include <string>

namespace vantor {

// Hands `target` to the desktop (QDesktopServices::openUrl); what the
// desktop answers is ignored. A target that names no scheme is a local file.
void OpenInBrowser(const std::string& target);

// Tests install a hook that receives each target instead of the desktop
// (an empty function restores the desktop).
void SetBrowserHook(std::function<void(const QString&)> hook);

}  // namespace vantor
