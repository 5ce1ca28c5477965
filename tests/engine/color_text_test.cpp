// Colour texts of the options dialog: hex digits back from a colour value and
// the names shown in the colour lists.
#include "engine/color_text.h"

#include <gtest/gtest.h>

#include "core/strings.h"
#include "engine/transform.h"

namespace vantor {
namespace {

TEST(ColorToHexTest, CapitalDigitsRedFirstZeroPadded) {
    EXPECT_EQ(ColorToHex(0x000000), "000000");
    EXPECT_EQ(ColorToHex(0x0080FF), "FF8000");  // red 255, green 128, blue 0
    EXPECT_EQ(ColorToHex(0x0A0B0C), "0C0B0A");
    EXPECT_EQ(ColorToHex(0xFFFFFF), "FFFFFF");
    EXPECT_EQ(ColorToHex(0xFF123456), "563412");  // bits above blue are not a colour
}

TEST(ColorToHexTest, InverseOfColorFromHex) {
    for (const char* hex : {"12AB34", "000001", "FEDCBA", "00FF00"})
        EXPECT_EQ(ColorToHex(ColorFromHex(hex)), hex);
    EXPECT_EQ(ColorToHex(ColorFromHex("ff8000")), "FF8000");
}

TEST(ColorNameTest, NamedInAnyCaseElseColorAndDigits) {
    LoadStringTable("");
    EXPECT_EQ(ColorDisplayName("ff8000"), "Orange");
    EXPECT_EQ(ColorDisplayName("FF8000"), "Orange");
    EXPECT_EQ(ColorDisplayName("12ab34"), "Color #12AB34");
    EXPECT_EQ(ColorDisplayName("8000ff"), "Violet");
    EXPECT_EQ(ColorDisplayName("804000"), "Brown");
    EXPECT_EQ(ColorDisplayName("C0C0C0"), "Silver");
    EXPECT_EQ(ColorNameKey("123"), "");
}

}  // namespace
}  // namespace vantor
