#pragma once
// Value rules of the options dialog that need no window: cleaning typed text,
// reading typed numbers without wrapping, and the gamma pair's hundredths.
// Pure functions; any thread.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Leading and trailing blanks (spaces and tabs) removed, then every tab,
// carriage return and line feed removed: free text stored by OK.
std::string CleanText(std::string_view text);

// A number field's text read as a whole number: the leading decimal number
// (text that is not a number reads 0), held within the 32-bit range so a long
// run of digits never wraps.
int32_t ReadWholeNumber(std::string_view text);

// The leading decimal number of a text ("1.5", "-0.25", ".5"); 0 when the
// text does not start with one. Never NaN or infinite.
double ReadDecimal(std::string_view text);

// The gamma pair counts hundredths from 1 to 999.
constexpr int kGammaMin = 1;
constexpr int kGammaMax = 999;
// A stored gamma shown on the pair: times 100, rounded to the nearest whole
// number, held within the pair's range.
int GammaToHundredths(float gamma);
// A typed gamma text: read as a decimal, times 100, rounded, then clamped.
int GammaTextToHundredths(std::string_view text);
// Unclamped hundredths of a typed text (clamped to +-2^30 so it fits an int).
int GammaTextToRawHundredths(std::string_view text);
// "1.23" for 123: the spin box's text.
std::string HundredthsText(int hundredths);

// The theme list as the Interface page offers it: theme file name -> title,
// sorted by name without regard to case; themes without a title are left out.
struct ThemeChoice {
    std::string name;
    std::string title;
};
std::vector<ThemeChoice> ThemeChoices(const std::map<std::string, std::string>& themeList);

}  // namespace vantor
