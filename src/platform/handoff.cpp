/*
 * Implements both ends of the hand-off socket. The sender connects, checks the peer's user and
 * writes newline-terminated absolute paths. The listener binds a private socket file, accepts one
 * connection at a time and turns the bytes back into paths. Both sides derive the socket path from
 * the instance lock path, so they agree on it without shared state. The listener records the inode
 * it created, so only that file is ever removed.
 */
#include "platform/handoff.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/unique_fd.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kSocketSuffix = ".socket";

// False when the path does not fit sun_path with its terminating zero.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
    // Zeroed first so the bytes after the path are zero; the copy includes the terminating zero.
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whoever is at the other end runs as this user.
bool PeerIsThisUser(int fd) {
    // SO_PEERCRED gives the peer's credentials from connect time; a failed or short answer counts
    // as another user.
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == ::geteuid();
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE that would end the
        // process. Partial sends loop until every byte is out.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0 so poll returns at once after the deadline.
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::string HandoffSocketPath(const std::string& title) {
    std::string path = InstanceLockPath(title);
    // Turns 'dir/T.lock' into 'dir/T.socket'; an empty lock path fails this test and yields empty.
    if (path.size() < kLockSuffix.size() ||
        path.compare(path.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) != 0)
        return {};
    path.replace(path.size() - kLockSuffix.size(), kLockSuffix.size(), kSocketSuffix);
    sockaddr_un address;
    return SocketAddress(path, address) ? path : std::string();
}

std::string OpenWithFile(const std::vector<std::string>& parameters) {
    if (parameters.size() != 1 || parameters[0].empty() || parameters[0][0] == '-' ||
        !FileExists(parameters[0]))
        return {};
    std::error_code error;
    // Resolved against the current folder, and '.' and '..' are removed textually: './a/../b.psd'
    // run from /work gives /work/b.psd.
    const std::filesystem::path absolute = std::filesystem::absolute(parameters[0], error);
    return error ? std::string() : absolute.lexically_normal().string();
}

bool HandToRunningWindow(const std::string& socketPath, const std::vector<std::string>& paths,
                         int waitMs) {
    std::string message;
    // Relative paths and paths holding a newline are dropped, because the receiver splits on
    // newlines and keeps only lines starting with '/'.
    for (const std::string& path : paths)
        if (!path.empty() && path[0] == '/' && path.find('\n') == std::string::npos)
            message += path + '\n';
    sockaddr_un address;
    if (message.empty() || message.size() > kHandoffMaxBytes || !SocketAddress(socketPath, address))
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // A fresh socket each try, since one whose connect failed is not reused.
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.get() < 0) return false;
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return PeerIsThisUser(fd.get()) && SendAll(fd.get(), message);
        // A window that is still starting has no socket yet, or a stale one.
        const bool notYet = errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN;
        if (!notYet || Clock::now() >= deadline) return false;
        // Only the three not-yet errors retry, every 50 ms until the deadline; any other error
        // ends at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool HandOpenWithToRunningWindow(const std::string& title,
                                 const std::vector<std::string>& parameters) {
    const std::string file = OpenWithFile(parameters);
    return !file.empty() && HandToRunningWindow(HandoffSocketPath(title), {file});
}

std::vector<std::string> HandoffPaths(std::string_view bytes) {
    std::vector<std::string> paths;
    size_t start = 0;
    // Only text followed by a newline forms a line: '/a\n/b' gives just '/a'. Lines with a zero
    // byte are skipped too.
    for (size_t end = bytes.find('\n'); end != std::string_view::npos;
         start = end + 1, end = bytes.find('\n', start)) {
        const std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line[0] == '/' && line.find('\0') == std::string_view::npos)
            paths.emplace_back(line);
    }
    return paths;
}

HandoffListener::~HandoffListener() {
    if (mFd < 0) return;
    ::close(mFd);
    // Only the file this listener made: never one a later instance made.
    struct stat st {};
    if (::lstat(mPath.c_str(), &st) == 0 && st.st_dev == mDevice && st.st_ino == mInode)
        ::unlink(mPath.c_str());
}

bool HandoffListener::Listen(const std::string& path) {
    sockaddr_un address;
    // A second Listen on the same object fails rather than dropping the first socket.
    if (mFd >= 0 || !SocketAddress(path, address)) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return false;
        ::unlink(path.c_str());
    }
    // Non-blocking, so Accept returns at once when no connection waits.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return false;
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    // The folder is private already; the socket is too, whatever the umask.
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.get(), 8) != 0 ||
        ::lstat(path.c_str(), &st) != 0) {
        ::unlink(path.c_str());
        return false;
    }
    // The device and inode identify this file for the destructor. The descriptor leaves the
    // UniqueFd only here, so every earlier return closes it.
    mDevice = st.st_dev;
    mInode = st.st_ino;
    mPath = path;
    mFd = fd.release();
    return true;
}

std::vector<std::string> HandoffListener::Accept(int timeoutMs) {
    if (mFd < 0) return {};
    UniqueFd connection(::accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.get() < 0 || !PeerIsThisUser(connection.get())) return {};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string bytes;
    char buffer[1024];
    // The timeout covers the whole read, not each poll. room keeps the total at or below
    // kHandoffMaxBytes, and a line cut at that limit is dropped by HandoffPaths.
    while (bytes.size() < kHandoffMaxBytes) {
        pollfd wait{connection.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;  // nothing more within the time
        const size_t room = std::min(sizeof(buffer), kHandoffMaxBytes - bytes.size());
        const ssize_t n = ::read(connection.get(), buffer, room);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;  // the sender is done
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return HandoffPaths(bytes);
}

}  // namespace vantor
