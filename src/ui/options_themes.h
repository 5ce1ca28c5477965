#pragma once
// Where the Interface page of the options dialog gets the installed themes:
// theme file name -> title. Main (GUI) thread only.
#include <map>
#include <string>

namespace vantor {

using ThemeListSource = std::map<std::string, std::string> (*)();

// The theme list the page offers, from the installed source.
std::map<std::string, std::string> OfferedThemeList();
// Replaces the source (tests; nullptr restores the installed themes).
void SetThemeListSource(ThemeListSource source);

}  // namespace vantor
