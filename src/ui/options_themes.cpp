#include "ui/options_themes.h"

#include "core/theme_archive.h"

namespace vantor {
namespace {

// The installed themes as the last scan found them (file name -> title).
std::map<std::string, std::string> InstalledThemes() {
    return ThemeList().names;
}

ThemeListSource gSource = nullptr;

}  // namespace

std::map<std::string, std::string> OfferedThemeList() {
    return gSource ? gSource() : InstalledThemes();
}

void SetThemeListSource(ThemeListSource source) {
    gSource = source;
}

}  // namespace vantor
