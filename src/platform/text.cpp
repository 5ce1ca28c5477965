/*
 * Byte-string helpers that read text as UTF-8. Case mapping decodes each code point, maps it with
 * wide-character functions in a fixed C.UTF-8 locale and encodes it again; bytes that form no
 * valid sequence are copied unchanged. The case-insensitive search and replace build on ToUpper.
 * They compare mapped copies when mapping kept the byte length, and compare position by position
 * otherwise. The rest work on bytes: trimming, prefix tests, splitting, Latin-1 conversion, and
 * reading a leading integer with wrapping or clamping.
 */
#include "platform/text.h"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace vantor {
namespace {

// A C.UTF-8 locale object so case mapping does not depend on the process locale.
locale_t Utf8Locale() {
    // Made once, on the first call; falls back to the C locale when C.UTF-8 cannot be made.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

// Decodes one UTF-8 sequence at text[i]; invalid bytes come back as themselves.
char32_t DecodeAt(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte sets how many continuation bytes follow: 0xC3 needs 1, 0xE2 needs 2 and 0xF0
    // needs 3.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // ASCII, a lone continuation byte (0x80-0xBF) and a sequence cut off by the end of the text
    // each consume one byte and return it unchanged.
    if (c < 0x80 || c < 0xC0 || i + extra >= text.size()) {
        ++i;
        return c;
    }
    // Keeps the lead byte's payload bits: for 0xC3 the mask is 0x1F, which gives 3; then 0xA9 adds
    // 6 bits, so 3<<6 | 0x29 = 0xE9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + k]);
        // A bad continuation byte makes only the lead byte stray; the next call starts at the byte
        // after the lead byte.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Writes cp as 1 to 4 UTF-8 bytes depending on its range; U+00E9 becomes 0xC3 0xA9.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

template <typename Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(map(c));
            ++i;
            continue;
        }
        size_t start = i;
        char32_t cp = DecodeAt(text, i);
        // A failed decode consumes exactly one byte, while a valid multi-byte one consumes at
        // least two, so this test catches stray bytes and copies them raw.
        if (i == start + 1 && cp == c) {
            out += static_cast<char>(c);  // stray byte: keep as is
            continue;
        }
        Encode(static_cast<char32_t>(map(static_cast<wint_t>(cp))), out);
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view text) {
    return MapCase(text, [](wint_t c) { return towupper_l(c, Utf8Locale()); });
}

std::string ToLower(std::string_view text) {
    return MapCase(text, [](wint_t c) { return towlower_l(c, Utf8Locale()); });
}

std::string ToTitle(std::string_view text) {
    if (text.empty()) return {};
    size_t i = 0;
    // Only advances i past the first code point, or past the first stray byte; the decoded value
    // is unused.
    DecodeAt(text, i);
    // "éCOLE" becomes "École": the first code point is uppercased and all the rest are lowercased.
    return ToUpper(text.substr(0, i)) + ToLower(text.substr(i));
}

std::string TrimLeft(std::string_view text, std::string_view chars) {
    size_t b = text.find_first_not_of(chars);
    // Text made only of the given chars gives an empty result.
    return b == std::string_view::npos ? std::string() : std::string(text.substr(b));
}

std::string TrimRight(std::string_view text, std::string_view chars) {
    size_t e = text.find_last_not_of(chars);
    return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string Trim(std::string_view text, std::string_view chars) {
    return TrimRight(TrimLeft(text, chars), chars);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clips to the text's length, so a prefix longer than the text compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return ToUpper(a) == ToUpper(b);
}

size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
    // Case mapping can change byte lengths only outside ASCII; map both sides
    // and search there, which is exact whenever lengths are preserved.
    std::string t = ToUpper(text);
    std::string n = ToUpper(needle);
    // Only the text's length is checked here; when it is kept, offsets in t are offsets in text.
    if (t.size() != text.size()) {
        // Fall back to a per-position comparison on the original bytes.
        for (size_t i = from; i + needle.size() <= text.size(); ++i)
            if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
        return std::string_view::npos;
    }
    return t.find(n, from);
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
    return FindNoCase(text, needle) != std::string_view::npos;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view needle,
                             std::string_view replacement) {
    if (needle.empty()) return std::string(text);
    // Map the text's case once; per-position comparison only when mapping
    // changed its byte length.
    const std::string upperText = ToUpper(text);
    const std::string upperNeedle = ToUpper(needle);
    // Both lengths must be kept, so that offsets in upperText line up with text and needle.size()
    // is also the length of a match there.
    const bool sameLength = upperText.size() == text.size() && upperNeedle.size() == needle.size();
    std::string out;
    size_t pos = 0;
    while (true) {
        // Matches do not overlap and the replacement is never scanned again: in "aaa", the needle
        // "aa" gives one hit, at 0.
        size_t hit = sameLength ? upperText.find(upperNeedle, pos) : FindNoCase(text, needle, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + needle.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view needle,
                       std::string_view replacement) {
    // An empty needle would match at every position, so the text comes back unchanged.
    if (needle.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(needle, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + needle.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Every separator yields a part, so "" gives {""} and "a,,b," gives {"a", "", "b", ""}.
    while (true) {
        size_t hit = text.find(separator, start);
        if (hit == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, hit - start));
        start = hit + 1;
    }
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Each byte is its own code point, so 0xE9 becomes 0xC3 0xA9 and ASCII is copied as it is.
    for (unsigned char c : bytes) Encode(c, out);
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

namespace {

// A leading whole number as it is read: its sign, its low 32 bits, and
// whether its magnitude went past 32 bits on the way.
struct LeadingDigits {
    bool negative = false;
    uint32_t low = 0;
    bool beyond32Bits = false;
};

LeadingDigits ReadLeadingDigits(std::string_view text, bool radixPrefixes) {
    LeadingDigits read;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) read.negative = text[i++] == '-';
    int base = 10;
    // With radixPrefixes, "$FF" reads as 255 and "%101" as 5.
    if (radixPrefixes && i < text.size() && (text[i] == '$' || text[i] == '%')) {
        base = text[i] == '$' ? 16 : 2;
        ++i;
    }
    uint64_t magnitude = 0;  // exact until it passes 32 bits
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        // The first character that is not a digit of the base ends the read; "%2", or text with no
        // digits at all, leaves 0.
        if (digit < 0 || digit >= base) break;
        // Unsigned arithmetic wraps, keeping exactly the low 32 bits.
        read.low = read.low * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        if (!read.beyond32Bits) {
            magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
            // Once past 32 bits the flag stays set and magnitude stops changing, so it cannot
            // overflow 64 bits.
            read.beyond32Bits = magnitude > 0xFFFFFFFFull;
        }
    }
    return read;
}

}  // namespace

int32_t LeadingInteger(std::string_view text, bool radixPrefixes) {
    const LeadingDigits read = ReadLeadingDigits(text, radixPrefixes);
    // Negates in unsigned arithmetic and then converts, so only the low 32 bits count:
    // "4294967295" gives -1 and "2147483648" gives INT32_MIN.
    return static_cast<int32_t>(read.negative ? 0u - read.low : read.low);
}

int32_t LeadingIntegerClamped(std::string_view text) {
    const LeadingDigits read = ReadLeadingDigits(text, false);
    // Any magnitude past 32 bits is treated as 2^32, which lies outside int32 either way and so
    // clamps to the matching end.
    const int64_t magnitude = read.beyond32Bits ? (int64_t{1} << 32) : int64_t{read.low};
    const int64_t value = read.negative ? -magnitude : magnitude;
    // "3000000000" gives INT32_MAX, "-2147483648" stays exact, and "-99999999999" gives INT32_MIN.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace vantor
