// The value rules behind the options dialog's fields, against hand-worked
// values: typed text cleaned, numbers read without wrapping, gamma rounding.
#include "core/option_values.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

TEST(CleanTextTest, TrimsBlanksThenDropsLineBreaksAndTabs) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  %filename%.%ext%\t", "%filename%.%ext%"},
        {"a\tb\r\nc", "abc"},
        {"\t\r\n", ""},
        // Trimming sees only spaces and tabs: the blank before the line
        // break is inside the text when the break is removed.
        {" x \n ", "x "},
        {"", ""},
    };
    // Trimming runs first, then the deletion: " x \n " trims to "x \n" and drops the break to "x
    // ".
    for (const Case& c : cases) EXPECT_EQ(CleanText(c.in), c.out) << c.in;
}

TEST(CleanTextTest, KeepsLongTextWhole) {
    const std::string longText(10000, 'w');
    EXPECT_EQ(CleanText(longText), longText);
}

// Reads the leading signed digits and stops at the first other character ("12px" gives 12); no
// digits gives 0, and values outside 32 bits clamp to the nearest limit instead of wrapping.
TEST(ReadWholeNumberTest, LeadingNumberClampedToThirtyTwoBits) {
    struct Case {
        const char* in;
        int32_t out;
    } cases[] = {
        {"120", 120},
        {"-15", -15},
        {"", 0},
        {"abc", 0},
        {"12px", 12},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWholeNumber(c.in), c.out) << c.in;
}

// Multiplies by 100, rounds to the nearest whole number and clamps to 1..999, so 0 and -3 give 1
// and 50 gives 999.
TEST(GammaTest, StoredValueToHundredths) {
    EXPECT_EQ(GammaToHundredths(1.234f), 123);
    EXPECT_EQ(GammaToHundredths(1.0f), 100);
    EXPECT_EQ(GammaToHundredths(2.345f), 235);  // 234.5 as float rounds up (2.345f > 2.345)
    EXPECT_EQ(GammaToHundredths(0.0f), 1);
    EXPECT_EQ(GammaToHundredths(50.0f), 999);
    EXPECT_EQ(GammaToHundredths(-3.0f), 1);
}

// Typed text follows the same rounding and clamping: "0.015" rounds 1.5 up to 2, "0.004" rounds to
// 0 and is raised to 1, and text that is empty or not a number gives the minimum 1.
TEST(GammaTest, TypedTextToHundredths) {
    struct Case {
        const char* in;
        int out;
    } cases[] = {
        {"0.004", 1},
        {"0.005", 1},
        {"0.015", 2},
        {"12", 999},
        {"1.23", 123},
        {"9.99", 999},
        {"10", 999},
        {"", 1},
        {"x", 1},
        {"-2", 1},
        {".5", 50},
        {"1", 100},
        {"99999999999999999999999999", 999},
    };
    for (const Case& c : cases) EXPECT_EQ(GammaTextToHundredths(c.in), c.out) << c.in;
}

// Writes hundredths as a value with two decimals, without clamping, and keeps the sign: -150 gives
// "-1.50".
TEST(GammaTest, HundredthsShownWithTwoDecimals) {
    EXPECT_EQ(HundredthsText(1), "0.01");
    EXPECT_EQ(HundredthsText(100), "1.00");
    EXPECT_EQ(HundredthsText(123), "1.23");
    EXPECT_EQ(HundredthsText(999), "9.99");
    EXPECT_EQ(HundredthsText(-150), "-1.50");
}

// Entries with an empty title are dropped, and the rest are sorted by name ignoring case, so
// "handdrawn" falls between "Aqua" and "Modern".
TEST(ThemeChoicesTest, SortedWithoutCaseAndUntitledLeftOut) {
    const auto choices = ThemeChoices(
        {{"handdrawn", "Hand Drawn"}, {"Aqua", "Aqua Glass"}, {"blank", ""}, {"Modern", "Modern"}});
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].name, "Aqua");
    EXPECT_EQ(choices[1].name, "handdrawn");
    EXPECT_EQ(choices[1].title, "Hand Drawn");
    EXPECT_EQ(choices[2].name, "Modern");
    EXPECT_TRUE(ThemeChoices({}).empty());
}

}  // namespace
}  // namespace vantor
