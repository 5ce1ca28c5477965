#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vantor {
namespace {
int gLockFd = -1;

// A folder this user owns and nobody else can write into.
bool PrivateFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string WithSlash(std::string folder) {
    if (folder.back() != '/') folder += '/';
    return folder;
}

// $XDG_CACHE_HOME/Tarnwell/vantor/ (or ~/.cache/...), made private if missing.
std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (cache && cache[0] == '/')
        base = WithSlash(cache);
    else if (home && home[0] == '/')
        base = WithSlash(home) + ".cache/";
    else
        return {};
    for (const char* level : {"", "Tarnwell/", "Tarnwell/vantor/"}) {
        const std::string folder = base + level;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    }
    return base + "Tarnwell/vantor/";
}

}  // namespace

std::string InstanceLockPath(const std::string& title) {
    // A runtime folder that does not exist (a stale variable in a script) or
    // that others can write (set to /tmp) is passed over.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && PrivateFolder(runtime))
        return WithSlash(runtime) + title + ".lock";
    const std::string cache = CacheFolder();
    if (!cache.empty() && PrivateFolder(cache)) return cache + title + ".lock";
    return {};
}

bool ClaimInstanceLock(const std::string& title) {
    if (gLockFd >= 0) return true;
    const std::string path = InstanceLockPath(title);
    if (path.empty()) return true;  // nowhere safe to lock: run unguarded
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    gLockFd = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (gLockFd < 0) return;
    flock(gLockFd, LOCK_UN);
    close(gLockFd);
    gLockFd = -1;
}

}  // namespace vantor
