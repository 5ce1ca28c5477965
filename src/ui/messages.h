#pragma once
// The window face's message boxes, all through CurrentDialogs() so tests can
// answer them. Main thread only.
#include <QString>

class QWidget;

namespace vantor {

// OK box titled "Error" with the error icon.
void ShowError(QWidget* parent, const QString& text);
// OK box titled "Warning" with the warning icon (the launch's WarningMessage).
void WarningMessage(QWidget* parent, const QString& text);
// "Do you want to break the conversion?" with Yes and No; true for Yes.
[[nodiscard]] bool AskBreakConversion(QWidget* parent);

// The text shortened in the middle to at most `maximum` characters: k =
// (maximum - 3) / 2 from each end with "..." between; unchanged when it fits.
QString ShortenMiddle(const QString& text, int maximum);

}  // namespace vantor
