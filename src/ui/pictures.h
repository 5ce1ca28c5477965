#pragma once
// The picture slots that the icon tables number (ButtonIconIds, MenuIconIds,
// ToolbarIconIds). The built-in pictures fill them first, a theme then
// replaces what it carries. Main thread only.
#include <QPixmap>

namespace vantor {

void SetPicture(int slot, const QPixmap& picture);
// A null pixmap when the slot is empty.
QPixmap Picture(int slot);
// Test support and reloads: every slot empty.
void ClearPictures();

}  // namespace vantor
