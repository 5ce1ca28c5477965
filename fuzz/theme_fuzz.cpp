// libFuzzer target: any bytes as an icon-theme archive, through the zip
// reader the theme code uses (list, read by name, read a prefix), then the
// theme.cfg found inside, and the bytes themselves, as theme.cfg text.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/theme_archive.h"
#include "memory_file.h"
#include "platform/zip_reader.h"

namespace {

// Section/key pairs as the theme code asks them, plus the edge cases of the
// lookup: a key that begins a longer one, an empty key, an empty section.
void ReadThemeValues(std::string_view text) {
    static const std::pair<std::string_view, std::string_view> kPairs[] = {
        {"Theme", "Name"}, {"Buttons", "Convert"}, {"Icons", "New"}, {"Icons", "In"},
        {"icons", "Exit"}, {"Theme", ""},          {"", "Name"}};
    for (const auto& [section, key] : kPairs) (void)vantor::ThemeValue(text, section, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadThemeValues(bytes);

    const std::string& path = vantor::fuzz::MemoryFile(data, size);
    (void)vantor::ReadZipEntryPrefix(path, "theme.cfg", vantor::kThemeNameBytes);
    const auto entries = vantor::ListZipEntries(path);
    if (!entries) return 0;
    // theme.cfg at the program's own limit; the pictures at a smaller one,
    // so a deflate bomb costs milliseconds, not the full per-entry bound.
    const auto cfg = vantor::ReadZipEntries(path, {"theme.cfg"});
    if (const auto it = cfg.find("theme.cfg"); it != cfg.end()) ReadThemeValues(it->second);
    std::set<std::string> names;
    for (const auto& [name, unpacked] : *entries) {
        if (names.size() == 8) break;
        names.insert(name);
    }
    (void)vantor::ReadZipEntries(path, names, 64 * 1024);
    if (!entries->empty()) (void)vantor::ReadZipEntryPrefix(path, entries->begin()->first, 1024);
    return 0;
}
