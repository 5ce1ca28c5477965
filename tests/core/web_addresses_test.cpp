// Addresses of the maker's server, CleanExtension and when the automatic
// update check comes due.
#include "core/web_addresses.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vantor;

// Only ASCII letters and digits are kept, in their own case. Punctuation, whitespace and every
// byte of a multi-byte sequence are dropped.
TEST(CleanExtension, KeepsAsciiLettersAndDigits) {
    const char* rows[][2] = {
        {".psd", "psd"},
        {"j p g", "jpg"},
        {"caf\xC3\xA9", "caf"},
        {"\xC3\x89xr", "xr"},
        {".,;:-_/", ""},
        {"", ""},
        {"MP4", "MP4"},
        {"\tt\ng\xE2\x80\x8B"
         "a",
         "tga"},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(CleanExtension(in), out) << in;
}

TEST(WebAddresses, AllUnderTheReservedDomain) {
    // With the variable unset, the fixed addresses apply. Setting it replaces only the version
    // file address, and unsetting it again leaves the defaults for any later test.
    unsetenv("VANTOR_UPDATE_URL");
    EXPECT_EQ(VersionFileUrl(), "http://www.tarnwell.example/files/vantor.dat");
    EXPECT_EQ(DownloadPageUrl(), "https://www.tarnwell.example/vantor/");
    EXPECT_EQ(UninstallPageUrl(), "https://www.tarnwell.example/vantor/uninstall.html");
    EXPECT_EQ(ConverterSearchUrl("PSD", "dds"), "https://www.tarnwell.example/find/PSD-dds/");
    EXPECT_EQ(SupportMailUrl(), "mailto:support@tarnwell.example");
    setenv("VANTOR_UPDATE_URL", "http://127.0.0.1:9/v", 1);
    EXPECT_EQ(VersionFileUrl(), "http://127.0.0.1:9/v");
    unsetenv("VANTOR_UPDATE_URL");
}

// Each pair of rows sits on either side of a range's interval: range 0 between 23 and 25 hours, 1
// between 6 and 8 days, 2 between 29 and 31 days, 3 between 89 and 91 days, and 4 between 179 and
// 181 days. Range 7 falls in the same window as range 2. Range 5 with a zero last check is not
// due.
TEST(UpdateCheckDue, IntervalsFromUpdateRange) {
    constexpr int32_t day = 86400;
    const int32_t now = 1'800'000'000;
    struct Row {
        int range;
        int32_t lastDue;
        bool due;
    } rows[] = {
        {0, now - 25 * 3600, true},
        {0, now - 23 * 3600, false},
        {1, now - 8 * day, true},
        {1, now - 6 * day, false},
        {2, now - 31 * day, true},
        {2, now - 29 * day, false},
        {3, now - 91 * day, true},
        {3, now - 89 * day, false},
        {4, now - 181 * day, true},
        {4, now - 179 * day, false},
        {7, now - 31 * day, true},
        {7, now - 29 * day, false},
        {5, 0, false},
        {0, now - day, false},  // exactly one day: not yet before now
    };
    // The failure message shows the range and the seconds elapsed since the last check.
    for (const Row& row : rows)
        EXPECT_EQ(IsUpdateCheckDue(row.range, row.lastDue, now), row.due)
            << row.range << " " << (now - row.lastDue);
}
