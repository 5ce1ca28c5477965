#pragma once
// The program's own pictures, embedded as PNG resources, and the slot of an
// icon name in each icon table. Main thread only, after the QApplication.
#include <QPixmap>

namespace vantor {

// Fills the picture slots by name: the three button pictures, per menu name
// a 16 x 16 picture into its menu slot and a 64 x 64 copy into its toolbar
// slot (sharp at every toolbar size), and the 360 x 40 banner into slot 0. Runs before a theme
// replaces any of them.
void LoadBuiltinPictures();
// Makes the embedded pictures readable under ":/pictures/"; once is enough,
// more calls do nothing.
void RegisterPictureResources();

// The slot of `name` in ButtonIconIds, MenuIconIds or ToolbarIconIds; -1
// when the table has no such name.
int ButtonSlot(const char* name);
int MenuSlot(const char* name);
int ToolbarSlot(const char* name);

// Slot 0: the banner of the about box.
constexpr int kBannerSlot = 0;

}  // namespace vantor
