#pragma once
// Icon themes in the window face: the theme list, the pictures a theme puts
// into the icon slots (ui/pictures.h) and the toolbar's icon size. The
// Qt-free parts (ThemeValue, ThemeDisplayName, ScanThemes, ToolbarIconSize)
// live in core/theme_archive.h. Main thread only.
//
// Start-up, after the built-in pictures are in their slots:
//     ScanThemes();
//     ApplyTheme(true, true, true);
// After the options dialog: ApplyTheme(true, true, true) for a new theme,
// ApplyTheme(false, false, true) for a new icon size, then rebuild the
// toolbar and menus from the slots.
#include "core/theme_archive.h"

class QToolBar;
class QPixmap;

namespace vantor {

// Replaces the pictures of the chosen sets with the active theme's
// (UiTheme; rewritten to the scan's last entry when its archive is missing).
// Pictures the theme lacks or that do not decode keep what the slot holds.
void ApplyTheme(bool buttons, bool icons, bool toolbarIcons);

// PNG bytes to a picture; null when they do not decode as PNG or claim
// more than kMaxThemePicturePixels on a side.
constexpr int kMaxThemePicturePixels = 1024;
QPixmap DecodeThemePicture(const std::string& png);

// The toolbar shows size x size icons and lays itself out again.
void SetToolbarIconSize(QToolBar* toolbar, int size);

}  // namespace vantor
