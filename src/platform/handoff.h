#pragma once
// Handing files to the running window. A start that finds another instance
// running ("Open with" while the window is open) passes its file over a
// Unix socket beside the instance lock instead of losing it. Only this
// user's processes talk over it: the socket lives in the lock's private
// folder and each side checks the other's user (SO_PEERCRED). The listener
// reads at most kHandoffMaxBytes, one path per line; the window then checks
// each path as an input, as it does a dropped one.
// Either side may run on any one thread; a listener belongs to one thread.
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

inline constexpr size_t kHandoffMaxBytes = 4096;

// The socket for this title, in the instance lock's folder; empty when
// there is no private folder or the path does not fit a Unix socket address.
std::string HandoffSocketPath(const std::string& title);

// The file of an "Open with" start: the one parameter, when it names an
// existing file and does not look like an option, made absolute. "" for
// every other command line.
std::string OpenWithFile(const std::vector<std::string>& parameters);

// Sends the absolute paths, one a line, to the window listening at
// `socketPath`, waiting up to `waitMs` for one that is still starting.
// False when nobody listens (the running instance is a console run), the
// listener is another user's, or the paths do not fit the size limit.
[[nodiscard]] bool HandToRunningWindow(const std::string& socketPath,
                                       const std::vector<std::string>& paths, int waitMs = 2000);

// An "Open with" start that found another instance running: its file goes
// to that instance's window. False when the command line is no "Open with"
// or no window took the file.
[[nodiscard]] bool HandOpenWithToRunningWindow(const std::string& title,
                                               const std::vector<std::string>& parameters);

// The complete lines of a hand-off that are absolute paths, in order. A
// last line without its newline (cut by the size limit) does not count.
std::vector<std::string> HandoffPaths(std::string_view bytes);

// The listening side: owns the socket and its file, which it removes again.
class HandoffListener {
public:
    HandoffListener() = default;
    ~HandoffListener();
    HandoffListener(const HandoffListener&) = delete;
    HandoffListener& operator=(const HandoffListener&) = delete;

    // Listens at `path`. A socket file left there by an instance that ended
    // is replaced (the caller holds the instance lock, so no live listener
    // can own it); anything that is not a socket is left alone. False when
    // it cannot listen.
    [[nodiscard]] bool Listen(const std::string& path);
    // For a read notifier; -1 when not listening.
    int Descriptor() const { return mFd; }
    // Takes one waiting connection without blocking for it: the paths it
    // sent. Empty when none waits, the peer is another user, or nothing
    // usable came within `timeoutMs`.
    std::vector<std::string> Accept(int timeoutMs = 1000);

private:
    int mFd = -1;
    std::string mPath;
    unsigned long long mDevice = 0;
    unsigned long long mInode = 0;
};

}  // namespace vantor
