#include "ui/options_themes.h"

namespace vantor {
namespace {

// The installed themes. Until the theme scan is wired in here, no theme is
// listed and the page offers "None".
std::map<std::string, std::string> InstalledThemes() {
    return {};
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
