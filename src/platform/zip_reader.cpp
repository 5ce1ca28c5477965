#include "platform/zip_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>

#include "platform/files.h"

namespace vantor {
namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// Opens a zip archive for reading, or an empty handle.
ArchiveHandle OpenZip(const std::string& path) {
    const PathInfo info = QueryPath(path);
    if (info.kind != PathInfo::File || info.size <= 0 || info.size > kMaxZipArchiveBytes) return {};
    ArchiveHandle a(archive_read_new());
    if (!a) return {};
    // Zip only, read through its central directory: no other format or outer
    // filter sneaks in under a theme's name, and an archive whose directory
    // is cut off (an interrupted download) does not open at all.
    if (archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK) return {};
    if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) return {};
    return a;
}

enum class Visit { Next, Stop };

// Names are UTF-8 like every text of ours; nullptr when the name has none.
const char* EntryName(archive_entry* entry) {
    const char* name = archive_entry_pathname_utf8(entry);
    return name ? name : archive_entry_pathname(entry);
}

// Calls `visit` for each regular-file header, at most kMaxZipEntries times.
// False when the archive does not open or its first header is unreadable.
bool ForEachEntry(const std::string& path,
                  const std::function<Visit(archive*, archive_entry*)>& visit) {
    ArchiveHandle a = OpenZip(path);
    if (!a) return false;
    archive_entry* entry = nullptr;
    for (int index = 0; index < kMaxZipEntries; ++index) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return index > 0;
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        if (!EntryName(entry)) continue;
        if (visit(a.get(), entry) == Visit::Stop) return true;
    }
    return true;
}

// Unpacks the current entry, stopping after `limit` bytes. `complete` tells
// whether the entry ended within the limit and unpacked without error.
std::string ReadCurrent(archive* a, int64_t limit, bool& complete) {
    std::string data;
    char block[16 * 1024];
    complete = false;
    while (true) {
        const la_ssize_t got = archive_read_data(a, block, sizeof block);
        if (got < 0) return data;  // damaged data or unsupported method
        if (got == 0) break;
        const int64_t room = limit - static_cast<int64_t>(data.size());
        if (got > room) {
            data.append(block, static_cast<size_t>(room));
            return data;  // more than the limit: cut here
        }
        data.append(block, static_cast<size_t>(got));
    }
    complete = true;
    return data;
}

}  // namespace

std::optional<std::map<std::string, int64_t>> ListZipEntries(const std::string& archivePath) {
    std::map<std::string, int64_t> sizes;
    const bool opened = ForEachEntry(archivePath, [&](archive*, archive_entry* entry) {
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
            sizes.emplace(EntryName(entry), archive_entry_size(entry));
        return Visit::Next;
    });
    if (!opened) return std::nullopt;
    return sizes;
}

std::map<std::string, std::string> ReadZipEntries(const std::string& archivePath,
                                                  const std::set<std::string>& names,
                                                  int64_t maxBytes) {
    std::map<std::string, std::string> found;
    if (names.empty()) return found;
    (void)ForEachEntry(archivePath, [&](archive* a, archive_entry* entry) {
        const std::string name = EntryName(entry);
        if (!names.count(name) || found.count(name)) return Visit::Next;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > maxBytes)
            return Visit::Next;  // claims too much: not even started
        bool complete = false;
        std::string data = ReadCurrent(a, maxBytes, complete);
        if (complete) found.emplace(name, std::move(data));
        return found.size() == names.size() ? Visit::Stop : Visit::Next;
    });
    return found;
}

std::optional<std::string> ReadZipEntryPrefix(const std::string& archivePath,
                                              const std::string& name, int64_t maxBytes) {
    std::optional<std::string> result;
    (void)ForEachEntry(archivePath, [&](archive* a, archive_entry* entry) {
        if (name != EntryName(entry)) return Visit::Next;
        bool complete = false;
        result = ReadCurrent(a, maxBytes, complete);
        return Visit::Stop;
    });
    return result;
}

}  // namespace vantor
