/*
 * Thin wrappers that show the error, warning and yes/no boxes through `CurrentDialogs()`, plus a
 * helper that shortens text in the middle.
 */
#include "ui/messages.h"

#include "platform/qt/dialogs.h"
#include "ui/qtext.h"

namespace vantor {

void ShowError(QWidget* parent, const QString& text) {
    (void)CurrentDialogs().Message(parent, MessageKind::Error, Text("Msg", "Error"), text);
}

void WarningMessage(QWidget* parent, const QString& text) {
    (void)CurrentDialogs().Message(parent, MessageKind::Warning, Text("Msg", "Warning"), text);
}

bool AskBreakConversion(QWidget* parent) {
    return CurrentDialogs().Message(parent, MessageKind::Question, Text("Msg", "Warning"),
                                    Text("Msg", "Ask break conversion")) == MessageAnswer::Yes;
}

QString ShortenMiddle(const QString& text, int maximum) {
    if (text.isEmpty() || text.size() <= maximum) return text;
    // With 20 characters and a maximum of 10, `keep` is 3, giving "abc...rst" (9 characters); a
    // maximum of 3 or less yields only "...".
    const int keep = maximum > 3 ? (maximum - 3) / 2 : 0;
    return text.left(keep) + QStringLiteral("...") + text.right(keep);
}

}  // namespace vantor
