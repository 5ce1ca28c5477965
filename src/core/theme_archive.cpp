/*
 * Finds icon themes, which are zip archives in the program's gfx folder, and reads the PNG
 * pictures the active theme offers. ScanThemes fills the process-wide theme list and takes each
 * display name from theme.cfg through ThemeValue. When the chosen archive is gone,
 * ResolveActiveTheme falls back to the list's last entry, so ScanThemes must run first for that
 * fallback to work. CollectThemePictures maps icon-table names through theme.cfg to archive
 * entries, then reads every wanted entry in one pass.
 */
#include "core/theme_archive.h"

#include <algorithm>
#include <set>

#include "core/product.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/zip_reader.h"

namespace vantor {
namespace {

// The config entry inside each archive; every value lookup reads it.
constexpr const char* kThemeConfig = "theme.cfg";

// One icon table paired with the theme.cfg section its names are looked up in; the Icons section
// serves both menus and the toolbar.
struct PictureSet {
    const IconTable& (*table)();
    const char* section;
    bool toolbar;  // size part: the toolbar size instead of 16
};

}  // namespace

ThemeListType& ThemeList() {
    static ThemeListType list;
    return list;
}

std::string ThemeValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::string header = "[" + std::string(section) + "]";
    // Example: for text "[Icons]\r\nOpen = open_a \r\n" and key "Open", the header ends at 7, the
    // key is found at 7, the line is "Open = open_a " and the result is "open_a".
    const size_t headerAt = FindNoCase(text, header);
    if (headerAt == std::string_view::npos) return {};
    const size_t bodyAt = headerAt + header.size();
    // The section ends at the next "[" after its header, or at the end of the text.
    const size_t sectionEnd = std::min(text.find('[', bodyAt), text.size());
    // Searching for CR LF plus the key makes it match only at a line start; a match past the
    // section end belongs to a later section and is rejected.
    const size_t keyAt = FindNoCase(text, "\r\n" + std::string(key), bodyAt);
    if (keyAt == std::string_view::npos || keyAt >= sectionEnd) return {};
    const size_t lineAt = keyAt + 2;
    const size_t lineEnd = text.find("\r\n", lineAt);
    if (lineEnd == std::string_view::npos) return {};  // the last line has no end
    const std::string_view line = text.substr(lineAt, lineEnd - lineAt);
    const size_t firstEquals = line.find('=');
    if (firstEquals == std::string_view::npos) return {};
    std::string_view value = line.substr(firstEquals + 1);
    // Anything after a second "=" on the line is dropped.
    value = value.substr(0, value.find('='));
    std::string result = Trim(value, " ");
    std::erase_if(result, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    return result;
}

int ToolbarIconSize(int uiSize) {
    static constexpr int kSizes[] = {16, 24, 32, 48, 64};
    // Example: UiSize 2 gives 32, so the toolbar's large pictures use size 64.
    return uiSize >= 0 && uiSize < 5 ? kSizes[uiSize] : 16;
}

std::string ThemeArchivePath(const std::string& name) {
    return State().ProgramFolder + "gfx/" + name + ".zip";
}

std::string ThemeDisplayName(const std::string& name) {
    const std::string path = ThemeArchivePath(name);
    // An empty file, or one that does not open as a zip, shows its plain name.
    if (QueryPath(path).size <= 0 || !ListZipEntries(path)) return name;
    const auto cfg = ReadZipEntryPrefix(path, kThemeConfig, kThemeNameBytes);
    return cfg ? ThemeValue(*cfg, "Theme", "Name") : std::string();
}

void ScanThemes() {
    ThemeListType& list = ThemeList();
    list = {};
    const std::string folder = State().ProgramFolder + "gfx/";
    std::vector<std::string> files = ListFolder(folder);
    // Sorting makes the last zip scanned, and so current, the last one by name.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // A name of 4 characters or fewer can only be the extension itself; letter case is
        // ignored, so ".ZIP" also counts.
        if (file.size() <= 4 || !EndsWith(ToLower(file), ".zip")) continue;
        if (QueryPath(folder + file).kind != PathInfo::File) continue;
        const std::string name = file.substr(0, file.size() - 4);
        list.names[name] = ThemeDisplayName(name);
        list.current = name;
    }
}

std::string ThemePictureFile(const std::string& value, int size) {
    if (ContainsNoCase(value, ".png")) return value;
    return value + "_" + std::to_string(size) + ".png";
}

std::string ResolveActiveTheme() {
    std::string path = ThemeArchivePath(Settings().UiTheme);
    // Falls back only when there is an entry to fall back to; otherwise the missing path is
    // returned as it is.
    if (!FileExists(path) && !ThemeList().names.empty()) {
        Settings().UiTheme = ThemeList().current;
        path = ThemeArchivePath(Settings().UiTheme);
    }
    return path;
}

std::vector<ThemePicture> CollectThemePictures(bool buttons, bool icons, bool toolbarIcons) {
    const std::string path = ResolveActiveTheme();
    const auto entries = ListZipEntries(path);
    if (!entries) return {};  // a theme that does not open changes nothing
    const auto cfgEntry = entries->find(kThemeConfig);
    if (cfgEntry == entries->end()) return {};
    // theme.cfg is read whole here, not as the name-only prefix that ThemeDisplayName reads.
    const auto cfgFiles = ReadZipEntries(path, {kThemeConfig});
    if (cfgFiles.empty()) return {};
    const std::string& cfg = cfgFiles.begin()->second;

    const PictureSet sets[] = {{&ButtonIconIds, "Buttons", false},
                               {&MenuIconIds, "Icons", false},
                               {&ToolbarIconIds, "Icons", true}};
    // Parallel to sets: whether each set is wanted in this call.
    const bool chosen[] = {buttons, icons, toolbarIcons};
    const int toolbarSize = ToolbarIconSize(Settings().UiSize);

    std::vector<ThemePicture> pictures;
    // A set, so a file named by several icons is read only once.
    std::set<std::string> wanted;
    std::vector<std::string> files;  // parallel to pictures
    for (size_t i = 0; i < std::size(sets); ++i) {
        if (!chosen[i]) continue;
        for (const auto& [name, slot] : sets[i].table()) {
            const std::string value = ThemeValue(cfg, sets[i].section, name);
            if (value.empty()) continue;
            const int size = sets[i].toolbar ? toolbarSize : 16;
            const std::string file = ThemePictureFile(value, size);
            // Example: value "open" at toolbar size 32 gives "open_32.png"; a name the archive
            // lacks is skipped, and so is its large row.
            if (!entries->count(file)) continue;
            pictures.push_back({slot, name, {}, false});
            files.push_back(file);
            wanted.insert(file);
            // For "open" at 32 this is "open_64.png"; a value containing ".png" gives the same
            // name at both sizes, so no large row is made.
            const std::string large = ThemePictureFile(value, 2 * size);
            if (large == file || !entries->count(large)) continue;
            pictures.push_back({slot, name, {}, true});
            files.push_back(large);
            wanted.insert(large);
        }
    }
    // One read for every wanted entry; the loop below keeps only rows whose file came back, in the
    // order they were collected.
    const auto data = ReadZipEntries(path, wanted);
    std::vector<ThemePicture> found;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto it = data.find(files[i]);
        if (it == data.end()) continue;
        pictures[i].png = it->second;
        found.push_back(std::move(pictures[i]));
    }
    return found;
}

}  // namespace vantor
