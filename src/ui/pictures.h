#pragma once
// The picture slots that the icon tables number (ButtonIconIds, MenuIconIds,
// ToolbarIconIds). The built-in pictures fill them first, a theme then
// replaces what it carries. A slot may also hold the same picture at twice
// its size, which screens with two device pixels to a point show instead of
// an enlarged copy. Main thread only.
#include <QPixmap>

namespace vantor {

void SetPicture(int slot, const QPixmap& picture);
// A null pixmap when the slot is empty.
QPixmap Picture(int slot);
// The slot's larger copy; a null pixmap clears it.
void SetLargePicture(int slot, const QPixmap& picture);
QPixmap LargePicture(int slot);
// Test support and reloads: every slot empty.
void ClearPictures();

}  // namespace vantor
