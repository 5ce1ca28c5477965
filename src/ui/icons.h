#pragma once
// The icon slots' pictures as the window shows them: together with their
// larger copy, which screens with more pixels to a point show instead of an
// enlarged small one; and on a dark palette with their dark outlines made
// light, since the hand-drawn pictures' outlines would vanish there. Main
// thread only, after the QApplication.
#include <QIcon>
#include <QPixmap>

class QPalette;

namespace vantor {

// True when the palette's window colour is dark.
[[nodiscard]] bool IsDarkPalette(const QPalette& palette);
// The picture as it shows on `palette`: unchanged on a light one. On a dark
// one, each dark pixel at the edge of the drawing (next to a transparent
// pixel or the border) takes the opposite lightness, keeping its hue,
// saturation and alpha; dark lines inside a light drawing stay as they are.
QPixmap ForPalette(const QPixmap& picture, const QPalette& palette);
// The slot's picture and its larger copy as one icon, for the application's
// palette. A null icon for an empty slot.
QIcon SlotIcon(int slot);
// The program's own icon, at every size it comes in.
QIcon ProgramIcon();

}  // namespace vantor
