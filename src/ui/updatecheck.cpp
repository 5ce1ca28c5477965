// The update check, on demand (command 23) and when the main window opens.
#include <QString>

#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "core/web_addresses.h"
#include "platform/clock.h"
#include "platform/qt/browser.h"
#include "platform/qt/dialogs.h"
#include "platform/text.h"
#include "platform/web.h"
#include "ui/hooks.h"

namespace vantor {
namespace {

QString Text(const char* group, const char* key) {
    return QString::fromStdString(LookupText(group, key));
}

// Blocks the window for at most the exchange cap of platform/web.h.
void CheckNow(QWidget* parent) {
    const std::string agent = std::string(kProductName) + " " + VersionText(kVersionNumber);
    const long long version = LeadingInteger(WebGetBody(VersionFileUrl(), agent));
    Dialogs& dialogs = CurrentDialogs();
    if (version == 0) {
        dialogs.Message(parent, MessageKind::Error, Text("Msg", "Error"),
                        Text("Msg", "Internet connection problems"));
    } else if (version <= kVersionNumber) {
        dialogs.Message(parent, MessageKind::Information, Text("Msg", "No Update"),
                        Text("Msg", "No Update Text"));
    } else if (dialogs.Message(parent, MessageKind::Question, Text("Msg", "New Update"),
                               Text("Msg", "New Update Text")) == MessageAnswer::Yes) {
        OpenInBrowser(DownloadPageUrl());
    }
}

// Asks only when the interval since UpdateDate has passed; either answer
// starts the next interval now.
void AutoCheckForUpdates(QWidget* parent) {
    if (State().CommandLineMode == "T") return;  // screenshot run
    ConversionSettings& settings = Settings();
    const int32_t now = NowLocalSeconds();
    if (!IsUpdateCheckDue(settings.UpdateRange, settings.UpdateDate, now)) return;
    const MessageAnswer answer =
        CurrentDialogs().Message(parent, MessageKind::Question, Text("Msg", "Check for Updates"),
                                 Text("Msg", "Ask check for updates"));
    settings.UpdateDate = now;
    if (answer == MessageAnswer::Yes) CheckNow(parent);
}

}  // namespace

void CheckForUpdates(QWidget* parent, bool automatic) {
    if (automatic)
        AutoCheckForUpdates(parent);
    else
        CheckNow(parent);
}

}  // namespace vantor
