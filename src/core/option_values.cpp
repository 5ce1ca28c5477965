/*
 * Turns text typed into the options dialog into stored values: cleaned free text, whole numbers,
 * decimals and gamma in hundredths. It also makes the spin box text and the sorted theme list.
 * Typed gamma goes through ReadDecimal and then RoundHundredths; stored gamma goes through
 * RoundHundredths alone.
 */
#include "core/option_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/text.h"

namespace vantor {

std::string CleanText(std::string_view text) {
    std::string trimmed = Trim(text, " \t");
    std::string cleaned;
    cleaned.reserve(trimmed.size());
    for (char c : trimmed) {
        if (c != '\t' && c != '\r' && c != '\n') cleaned += c;
    }
    return cleaned;
}

int32_t ReadWholeNumber(std::string_view text) {
    return LeadingIntegerClamped(text);
}

double ReadDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    double value = 0;
    bool digits = false;
    // Past 300 digits the value is far beyond any range the dialog clamps to.
    int integerDigits = 0;
    // Only the first 299 integer digits are added. Later digits are read but dropped, which keeps
    // the value below 1e299 and finite.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
        if (++integerDigits < 300) value = value * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    // A sign or point with no digit, like "-" or ".", reads 0. There is no exponent, so "1e3"
    // reads 1.
    if (!digits) return 0;
    return negative ? -value : value;
}

namespace {
int RoundHundredths(double value) {
    const double scaled = std::round(value * 100.0);
    if (!std::isfinite(scaled)) return 0;
    // std::round halves away from zero, so 0.125 gives 13. The clamp to plus or minus 2^30 keeps
    // the cast in range.
    return static_cast<int>(std::clamp(scaled, -1073741824.0, 1073741824.0));
}
}  // namespace

int GammaToHundredths(float gamma) {
    return std::clamp(RoundHundredths(static_cast<double>(gamma)), kGammaMin, kGammaMax);
}

int GammaTextToRawHundredths(std::string_view text) {
    return RoundHundredths(ReadDecimal(text));
}

int GammaTextToHundredths(std::string_view text) {
    return std::clamp(GammaTextToRawHundredths(text), kGammaMin, kGammaMax);
}

std::string HundredthsText(int hundredths) {
    char buffer[32];
    // The sign is written separately because -5 / 100 is 0, so -5 gives "-0.05".
    const char* sign = hundredths < 0 ? "-" : "";
    const int magnitude = std::abs(hundredths);
    std::snprintf(buffer, sizeof buffer, "%s%d.%02d", sign, magnitude / 100, magnitude % 100);
    return buffer;
}

std::vector<ThemeChoice> ThemeChoices(const std::map<std::string, std::string>& themeList) {
    std::vector<ThemeChoice> choices;
    for (const auto& [name, title] : themeList) {
        if (!title.empty()) choices.push_back({name, title});
    }
    // The map already orders names case-sensitively. The stable sort keeps that order among names
    // that are equal when case is ignored.
    std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) {
        return ToLower(a.name) < ToLower(b.name);
    });
    return choices;
}

}  // namespace vantor
