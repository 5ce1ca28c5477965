/*
 * Turns colour values into the six-digit text the options dialog uses, and gives the common
 * colours their names through the Preferences string table.
 */
#include "engine/color_text.h"

#include <cstdio>

#include "core/strings.h"
#include "platform/text.h"

namespace vantor {
namespace {

struct ColorName {
    const char* digits;
    const char* key;
};

const ColorName kColorNames[] = {
    {"000000", "Black"},  {"C0C0C0", "Silver"}, {"808080", "Gray"},   {"FFFFFF", "White"},
    {"800000", "Maroon"}, {"FF0000", "Red"},    {"800080", "Purple"}, {"FF00FF", "Fuchsia"},
    {"008000", "Green"},  {"00FF00", "Lime"},   {"808000", "Olive"},  {"FFFF00", "Yellow"},
    {"000080", "Navy"},   {"0000FF", "Blue"},   {"008080", "Teal"},   {"00FFFF", "Aqua"},
    {"FF8000", "Orange"}, {"804000", "Brown"},  {"8000FF", "Violet"},
};

}  // namespace

// Red sits in the low byte, so 0x0000FF gives "FF0000". Bits above the 24th are dropped, and the
// eight-byte buffer holds the six digits and the terminator.
std::string ColorToHex(uint32_t color) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return buffer;
}

std::string ColorNameKey(const std::string& hex) {
    // Upper-casing first lets "ff8000" match "Orange". Only an exact six-character match finds a
    // name.
    const std::string digits = ToUpper(hex);
    for (const ColorName& name : kColorNames) {
        if (digits == name.digits) return name.key;
    }
    return {};
}

std::string ColorDisplayName(const std::string& hex) {
    const std::string key = ColorNameKey(hex);
    if (!key.empty()) return LookupText("Preferences", key);
    return LookupText("Preferences", "Color") + " #" + ToUpper(hex);
}

}  // namespace vantor
