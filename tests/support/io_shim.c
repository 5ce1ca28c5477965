// Preloaded into the vantor executable by tests that need the file system
// to misbehave at one exact point. Driven by environment variables:
//   VANTOR_SHIM_SWAP=<path>:<other>  the second and later opens of <path>
//                                    open <other> instead (a file swapped
//                                    between two opens of the same name)
//   VANTOR_SHIM_NO_TMPFILE=1         open(O_TMPFILE) fails as on a file
//                                    system without unnamed files
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

#define NEXT(name)                                \
    static __typeof__(&name) next_##name;         \
    if (!next_##name) next_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

FILE* fopen(const char* path, const char* mode) {
    NEXT(fopen);
    return next_fopen(Redirect(path), mode);
}

FILE* fopen64(const char* path, const char* mode) {
    NEXT(fopen64);
    return next_fopen64(Redirect(path), mode);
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
    return next_open(Redirect(path), flags, mode);
}

OPEN_LIKE(open64, const char* path)
    NEXT(open64);
    return next_open64(Redirect(path), flags, mode);
}

OPEN_LIKE(openat, int dir, const char* path)
    NEXT(openat);
    return next_openat(dir, Redirect(path), flags, mode);
}

OPEN_LIKE(openat64, int dir, const char* path)
    NEXT(openat64);
    return next_openat64(dir, Redirect(path), flags, mode);
}
