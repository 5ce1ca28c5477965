/*
 * Builds the maker's web addresses from kMakerHost and decides when an automatic update check is
 * due. Pages use https, while the version file uses http unless an environment variable supplies a
 * replacement.
 */
#include "core/web_addresses.h"

#include <cstdlib>

namespace vantor {
namespace {

std::string Page(std::string_view path) {
    return "https://" + std::string(kMakerHost) + std::string(path);
}

}  // namespace

std::string VersionFileUrl() {
    // Only a set, non-empty value replaces the built-in URL.
    if (const char* url = std::getenv("VANTOR_UPDATE_URL"); url && *url) return url;
    return "http://" + std::string(kMakerHost) + "/files/vantor.dat";
}

std::string HomePageUrl() {
    return Page("/");
}
std::string DownloadPageUrl() {
    return kWebAddress;
}
std::string UninstallPageUrl() {
    return Page("/vantor/uninstall.html");
}
std::string SupportMailUrl() {
    return "mailto:" + std::string(kSupportAddress);
}

std::string ConverterSearchUrl(std::string_view from, std::string_view to) {
    return Page("/find/" + std::string(from) + "-" + std::string(to) + "/");
}

std::string CleanExtension(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) kept += c;
    }
    return kept;
}

int UpdateIntervalDays(int updateRange) {
    static constexpr int kDays[] = {1, 7, 30, 90, 180};
    // Example: UpdateRange 1 gives 7 days; 7 or -1 give 30.
    return updateRange >= 0 && updateRange < 5 ? kDays[updateRange] : 30;
}

bool IsUpdateCheckDue(int updateRange, int32_t updateDate, int32_t now) {
    if (updateRange == 5) return false;
    // Widened to 64 bits so that a date near the int32 limit plus 180 days of seconds cannot
    // overflow; example: date 1000 with range 1 is due at 605800.
    const int64_t due = int64_t(updateDate) + int64_t(UpdateIntervalDays(updateRange)) * 86400;
    return due < now;
}

}  // namespace vantor
