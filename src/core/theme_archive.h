#pragma once
// Icon themes without pictures: the theme list, theme.cfg values and the
// picture files a theme carries for each icon slot. Decoding the pictures
// is the window face's job (ui/themes.h). Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// The first bytes of theme.cfg that the theme list reads for a display name.
constexpr int kThemeNameBytes = 255;

// Theme file name (archive name without ".zip") -> display name.
struct ThemeListType {
    std::map<std::string, std::string> names;
    std::string current;  // the entry the scan added last; "" when empty
};
ThemeListType& ThemeList();

// One value of theme.cfg text: "[section]" found ignoring case, the first
// CR LF + key line after it (a key also matches a longer key it begins),
// the text between the first and second "=", trimmed of spaces, with tabs,
// CR and LF removed. "" when any step finds nothing.
std::string ThemeValue(std::string_view text, std::string_view section, std::string_view key);

// UiSize -> toolbar pixel size: 0 16, 1 24, 2 32, 3 48, 4 64, others 16.
int ToolbarIconSize(int uiSize);

// ProgramFolder + "gfx/" + name + ".zip".
std::string ThemeArchivePath(const std::string& name);

// The display name of one theme; the name itself when its archive is
// missing, empty or no zip; "" when theme.cfg or its name is missing.
std::string ThemeDisplayName(const std::string& name);

// Fills the theme list from the "*.zip" files of ProgramFolder + "gfx/",
// in name order (so the last added is the last by name).
void ScanThemes();

// The archive file name for a theme.cfg value: used as is when it contains
// ".png" (any case), otherwise value + "_" + size + ".png".
std::string ThemePictureFile(const std::string& value, int size);

// One picture a theme replaces: the slot of an icon table and the PNG bytes.
struct ThemePicture {
    int slot = 0;
    std::string name;  // the icon name, for messages and tests
    std::string png;
    // The slot's picture at twice its size, for screens with two device
    // pixels to a point (the theme's file of that size).
    bool large = false;
};

// Step 1 of applying a theme: when the archive of UiTheme is missing and the
// list is not empty, UiTheme becomes the list's current entry. Returns the
// archive path to use.
std::string ResolveActiveTheme();

// The pictures the active theme carries for the chosen sets: Buttons at
// size 16, Icons at 16 for menus and at ToolbarIconSize(UiSize) for the
// toolbar; for icons named without ".png", also their files at twice that
// size, as large rows. Entries the theme lacks, entries above the size limit
// and an archive that does not open give no row. Resolves UiTheme first.
std::vector<ThemePicture> CollectThemePictures(bool buttons, bool icons, bool toolbarIcons);

}  // namespace vantor
