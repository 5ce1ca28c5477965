#pragma once
// The maker's web server and addresses, in one place. The host lies under
// the reserved .example domain; VANTOR_UPDATE_URL replaces the version
// file's URL (tests point it at a server on 127.0.0.1). Any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/product.h"

namespace vantor {

constexpr const char* kMakerHost = VANTOR_MAKER_HOST;
constexpr const char* kSupportAddress = "support@tarnwell.example";

// "http://" + host + "/files/vantor.dat", or VANTOR_UPDATE_URL when set.
std::string VersionFileUrl();
// Pages opened in the browser.
std::string HomePageUrl();       // the maker's home page
std::string DownloadPageUrl();   // "/vantor/"
std::string UninstallPageUrl();  // "/vantor/uninstall.html"
std::string SupportMailUrl();    // "mailto:" + kSupportAddress
// "/find/" + from + "-" + to + "/"
std::string ConverterSearchUrl(std::string_view from, std::string_view to);

// Keeps only ASCII letters and digits: ".psd" -> "psd", "j p g" -> "jpg".
std::string CleanExtension(std::string_view text);

// UpdateRange -> days between automatic checks: 0 1, 1 7, 2 30, 3 90,
// 4 180, anything else 30 (5, "never", is the caller's to handle).
int UpdateIntervalDays(int updateRange);
// True when UpdateDate plus the interval lies before `now` (both in the
// local seconds of platform/clock.h) and the range is not 5.
bool IsUpdateCheckDue(int updateRange, int32_t updateDate, int32_t now);

}  // namespace vantor
