#pragma once
// The loaders under test take a path; the fuzzer's bytes reach them through
// an anonymous in-memory file named by /proc/self/fd, so no run leaves a file
// behind anywhere, however the process ends.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vantor::fuzz {

// Replaces the content of the process's one memory file with the bytes and
// returns a path that opens it.
inline const std::string& MemoryFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("vantor-fuzz", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    return path;
}

}  // namespace vantor::fuzz
