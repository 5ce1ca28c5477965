#pragma once
// Colours as the options dialog shows them: six capital hexadecimal digits
// (the inverse of ColorFromHex) and the names of the common colours.
#include <cstdint>
#include <string>

namespace vantor {

// red + 256 * green + 65536 * blue -> "RRGGBB", capitals, zero-padded.
std::string ColorToHex(uint32_t color);
// The string-table key (group "Preferences") that names a colour given as
// six hex digits in any letter case; empty when the colour has no name.
std::string ColorNameKey(const std::string& hex);
// What a colour list shows for one offered piece: its name, else
// "Color #" and the digits in capitals.
std::string ColorDisplayName(const std::string& hex);

}  // namespace vantor
