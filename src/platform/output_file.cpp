#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace vantor {
namespace {

constexpr size_t kBufferSize = 1 << 20;

// The temporary name to remove should the process be told to end while the
// name exists. Written only while the flag is off, read by the handler.
char gCleanupPath[PATH_MAX];
std::atomic<bool> gCleanupArmed{false};
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A console batch asks for its first SIGINT to be only noted, so the run
// can end between files and still sum up.
std::atomic<bool> gDeferInterrupt{false};
std::atomic<bool> gInterrupted{false};

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (signal == SIGINT && gDeferInterrupt.load() && !gInterrupted.exchange(true)) return;
    if (gCleanupArmed.load()) ::unlink(gCleanupPath);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);  // ends the process the way the signal means to
}

// Installed once, on the first file; a signal the caller ignores (nohup)
// stays ignored.
void InstallCleanupHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal : kCleanupSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction cleanup {};
        cleanup.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&cleanup.sa_mask);
        ::sigaction(signal, &cleanup, nullptr);
    }
}

void ArmCleanup(const std::string& path) {
    if (path.size() >= sizeof gCleanupPath) return;
    std::memcpy(gCleanupPath, path.c_str(), path.size() + 1);
    gCleanupArmed.store(true);
}

void DisarmCleanup() {
    gCleanupArmed.store(false);
}

}  // namespace

void DeferInterrupt(bool on) {
    gDeferInterrupt.store(on);
    if (on) InstallCleanupHandlers();
}

bool InterruptRequested() {
    return gInterrupted.load();
}

EndingSignalsElsewhere::EndingSignalsElsewhere() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : kCleanupSignals) sigaddset(&ending, signal);
    mHeld = ::pthread_sigmask(SIG_BLOCK, &ending, &mPrevious) == 0;
}

EndingSignalsElsewhere::~EndingSignalsElsewhere() {
    if (mHeld) ::pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr);
}

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Fail(int error) {
    if (mError == 0) mError = error != 0 ? error : EIO;
    return false;
}

bool OutputFile::Open(const std::string& temporaryPath) {
    Discard();
    mError = 0;
    mPosition = 0;
    mTemporaryPath = temporaryPath;
    InstallCleanupHandlers();
    const std::string folder = FolderPart(temporaryPath);
    mFd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (mFd >= 0) {
        mUnnamed = true;
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        // No unnamed files on this file system: a name of our own, made
        // exclusively, so a file or link already there is never written.
        ArmCleanup(temporaryPath);
        mFd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     0666);
        if (mFd < 0) {
            DisarmCleanup();
            return Fail(errno);
        }
        mNamed = true;
        mUnnamed = false;
    } else {
        return Fail(errno);
    }
    if (!mBuffer) mBuffer = std::make_unique<char[]>(kBufferSize);
    mFill = 0;
    return true;
}

bool OutputFile::WriteOut(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(mFd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::Flush() {
    if (!WriteOut(mBuffer.get(), mFill)) return false;
    mFill = 0;
    return true;
}

bool OutputFile::Write(const void* data, size_t size) {
    if (mFd < 0 || mError != 0) return Fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    // Small writes gather in the buffer; a piece at least as large as the
    // buffer goes to the file as it is, once the buffer is empty.
    while (size > 0) {
        if (mFill == 0 && size >= kBufferSize) {
            if (!WriteOut(bytes, size)) return false;
            mPosition += size;
            return true;
        }
        const size_t room = kBufferSize - mFill;
        const size_t n = size < room ? size : room;
        std::memcpy(mBuffer.get() + mFill, bytes, n);
        mFill += n;
        bytes += n;
        size -= n;
        mPosition += n;
        if (mFill == kBufferSize && !Flush()) return false;
    }
    return true;
}

bool OutputFile::Commit(const std::string& outputPath) {
    if (mFd < 0 || mError != 0) return Fail(EBADF);
    if (!Flush()) return false;
    if (::fsync(mFd) != 0) return Fail(errno);
    if (mUnnamed) {
        // The unnamed file gets its temporary name only now that it is whole.
        ArmCleanup(mTemporaryPath);
        const std::string self = "/proc/self/fd/" + std::to_string(mFd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, mTemporaryPath.c_str(), AT_SYMLINK_FOLLOW) !=
                0 &&
            ::linkat(mFd, "", AT_FDCWD, mTemporaryPath.c_str(), AT_EMPTY_PATH) != 0) {
            DisarmCleanup();
            return Fail(errno);
        }
        mNamed = true;
    }
    const int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(mTemporaryPath.c_str(), outputPath.c_str()) != 0) return Fail(errno);
    mNamed = false;
    DisarmCleanup();
    const std::string folder = FolderPart(outputPath);
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // best effort: the rename has happened either way
        ::close(dir);
    }
    return true;
}

void OutputFile::Discard() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    if (mNamed) ::unlink(mTemporaryPath.c_str());
    DisarmCleanup();
    mNamed = false;
    mUnnamed = false;
    mFill = 0;
}

}  // namespace vantor
