#pragma once
// Read-only access to zip archives through libarchive. Everything stays in
// memory: nothing is ever extracted to disk, so entry names such as
// "../x" are only names. Every read is bounded, so a damaged archive or a
// zip bomb costs at most the limits below. Any thread; no shared state.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace vantor {

// Bounds for archives that come from the disk.
constexpr int64_t kMaxZipEntryBytes = 4 * 1024 * 1024;     // one unpacked entry
constexpr int64_t kMaxZipArchiveBytes = 64 * 1024 * 1024;  // the archive file
constexpr int kMaxZipEntries = 4096;                       // entries looked at, in archive order

// Entry name -> the unpacked size the archive records for it. Entries that
// record no size or size 0, folders and entries past kMaxZipEntries are left
// out. nullopt when the file is missing, empty, larger than
// kMaxZipArchiveBytes or does not open as a zip archive.
[[nodiscard]] std::optional<std::map<std::string, int64_t>> ListZipEntries(
    const std::string& archivePath);

// Unpacks the named entries whose recorded size is at most `maxBytes`;
// an entry that unpacks to more than `maxBytes` or fails to unpack is left
// out of the result. Reading stops at the first damaged header.
[[nodiscard]] std::map<std::string, std::string> ReadZipEntries(
    const std::string& archivePath, const std::set<std::string>& names,
    int64_t maxBytes = kMaxZipEntryBytes);

// The first `maxBytes` unpacked bytes of one entry (fewer when it is
// shorter), or nullopt when the archive does not open or holds no such entry.
[[nodiscard]] std::optional<std::string> ReadZipEntryPrefix(const std::string& archivePath,
                                                            const std::string& name,
                                                            int64_t maxBytes);

}  // namespace vantor
