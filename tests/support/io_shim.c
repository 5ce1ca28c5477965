// Preloaded into the vantor executable by tests that need the file system
// to misbehave at one exact point. Driven by environment variables:
//   VANTOR_SHIM_SWAP=<path>:<other>  the second and later opens of <path>
//                                    open <other> instead (a file swapped
//                                    between two opens of the same name)
//   VANTOR_SHIM_NO_TMPFILE=1         open(O_TMPFILE) fails as on a file
//                                    system without unnamed files
//   VANTOR_SHIM_GATE=<part>:<marker> the first open of a path containing
//                                    <part> succeeds, then makes the file
//                                    <marker> and waits until it is gone
//                                    (a test signals the process meanwhile)
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int gOpens;

static const char* Redirect(const char* path) {
    const char* swap = getenv("VANTOR_SHIM_SWAP");
    if (!swap || !path) return path;
    const char* colon = strchr(swap, ':');
    if (!colon || strlen(path) != (size_t)(colon - swap) || strncmp(path, swap, (size_t)(colon - swap)) != 0)
        return path;
    return ++gOpens >= 2 ? colon + 1 : path;
}

static int NoTmpfile(int flags) {
    const char* no = getenv("VANTOR_SHIM_NO_TMPFILE");
    return no && *no == '1' && (flags & O_TMPFILE) == O_TMPFILE;
}

static int gGated;

// Holds the caller once, right after the open of a path with <part> in it.
static void Gate(const char* path) {
    const char* gate = getenv("VANTOR_SHIM_GATE");
    if (gGated || !gate || !path) return;
    const char* colon = strchr(gate, ':');
    if (!colon) return;
    char part[4096];
    size_t n = (size_t)(colon - gate);
    if (n == 0 || n >= sizeof part) return;
    memcpy(part, gate, n);
    part[n] = 0;
    if (!strstr(path, part)) return;
    gGated = 1;
    int saved = errno;
    int (*real_open)(const char*, int, ...) =
        (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    int fd = real_open(colon + 1, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
    struct timespec pause = {0, 5 * 1000 * 1000};
    while (access(colon + 1, F_OK) == 0) nanosleep(&pause, NULL);
    errno = saved;
}

#define NEXT(name)                                \
    static __typeof__(&name) next_##name;         \
    if (!next_##name) next_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

FILE* fopen(const char* path, const char* mode) {
    NEXT(fopen);
    FILE* file = next_fopen(Redirect(path), mode);
    Gate(path);
    return file;
}

FILE* fopen64(const char* path, const char* mode) {
    NEXT(fopen64);
    FILE* file = next_fopen64(Redirect(path), mode);
    Gate(path);
    return file;
}

#define OPEN_LIKE(name, ...)                                                          \
    int name(__VA_ARGS__, int flags, ...) {                                           \
        mode_t mode = 0;                                                              \
        if (flags & (O_CREAT | O_TMPFILE)) {                                          \
            va_list args;                                                             \
            va_start(args, flags);                                                    \
            mode = va_arg(args, mode_t);                                              \
            va_end(args);                                                             \
        }                                                                             \
        if (NoTmpfile(flags)) {                                                       \
            errno = EOPNOTSUPP;                                                       \
            return -1;                                                                \
        }

OPEN_LIKE(open, const char* path)
    NEXT(open);
    int fd = next_open(Redirect(path), flags, mode);
    Gate(path);
    return fd;
}

OPEN_LIKE(open64, const char* path)
    NEXT(open64);
    int fd = next_open64(Redirect(path), flags, mode);
    Gate(path);
    return fd;
}

OPEN_LIKE(openat, int dir, const char* path)
    NEXT(openat);
    int fd = next_openat(dir, Redirect(path), flags, mode);
    Gate(path);
    return fd;
}

OPEN_LIKE(openat64, int dir, const char* path)
    NEXT(openat64);
    int fd = next_openat64(dir, Redirect(path), flags, mode);
    Gate(path);
    return fd;
}
