/*
 * Wraps POSIX calls for path queries, deletion, folders, timestamps and path strings. Failures
 * come back as a false, empty or zero result, never as an exception.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/clock.h"

namespace vantor {

// stat follows symbolic links, so a link reports its target. Anything that is not a folder,
// devices included, counts as a file.
PathInfo QueryPath(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return {PathInfo::Folder, 0};
    return {PathInfo::File, static_cast<int64_t>(st.st_size)};
}

bool FileExists(const std::string& path) {
    return QueryPath(path).kind == PathInfo::File;
}
bool FolderExists(const std::string& path) {
    return QueryPath(path).kind == PathInfo::Folder;
}

// Adds the owner's write bit before unlinking; a path that is already missing counts as deleted.
bool DeleteFileForced(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) chmod(path.c_str(), st.st_mode | S_IWUSR);
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Makes one level only. Trailing slashes are dropped except for a lone '/'. An existing folder
// counts as success; an existing file does not.
bool MakeFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return mkdir(p.c_str(), 0777) == 0 || FolderExists(p);
}

// Names come in readdir order, unsorted, without '.' and '..'. An unreadable folder gives an empty
// list.
std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
    return names;
}

int32_t FileTimeLocal(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return UtcToLocalSeconds(st.st_mtim.tv_sec);
}

// The local seconds go back to UTC through clock.h before they become the modification time.
bool SetFileTimeLocal(const std::string& path, int32_t localSeconds) {
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // access time stays
    times[1].tv_sec = LocalSecondsToUtc(localSeconds);
    times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::string ReadWholeFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (ok) *ok = static_cast<bool>(in);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both '/' and '\\' count as separators; a bare name gives an empty folder part.
std::string FolderPart(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithTrailingSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

std::string ExecutablePath() {
    char buf[PATH_MAX];
    // readlink does not add a terminating zero, so the returned length builds the string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ExecutableFolder() {
    return FolderPart(ExecutablePath());
}

uint64_t PhysicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

}  // namespace vantor
