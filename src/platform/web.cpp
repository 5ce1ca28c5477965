/*
 * Fetches a short reply body over plain HTTP/1.0 within fixed time and size bounds. WebGetBody
 * drives the exchange: SplitUrl breaks the url into host, port and path, Connect opens a
 * non-blocking socket, and SendAll writes the WebRequest bytes. The reply is then polled into a
 * fixed buffer, and ReplyBody extracts the few characters the caller keeps. The one deadline, cap,
 * is passed to every wait, so connecting, sending and reading share one time budget, and the
 * Socket holder closes the descriptor on every return path.
 */
#include "platform/web.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/text.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)";

// Owns a descriptor for one scope; code that keeps the socket sets fd to -1 so the destructor
// leaves it open.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

// Turns the shared deadline into a poll timeout. A past deadline gives 0, so poll only checks and
// never blocks, and the negative value that poll reads as "wait forever" cannot come out.
int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on fd until the deadline; true when they came.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    while (true) {
        const int ready = poll(&p, 1, timeoutMs);
        // An interrupted poll is retried with the same timeout value.
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

// A non-blocking connect to the first address that answers before the
// deadline, so an unreachable host cannot hold the window past the cap.
bool Connect(const WebTarget& target, Socket& socketOut, Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0) return false;
    bool connected = false;
    // Addresses are tried in resolver order and the loop ends at the first that connects; a failed
    // socket is closed by its Socket at the end of each pass.
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        Socket s;
        s.fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s.fd < 0) continue;
        // Non-blocking, so connect returns at once with EINPROGRESS and the wait for it can be
        // bounded by the deadline.
        fcntl(s.fd, F_SETFL, fcntl(s.fd, F_GETFL) | O_NONBLOCK);
        if (connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS || !WaitFor(s.fd, POLLOUT, MsLeft(deadline))) continue;
            int error = 0;
            socklen_t length = sizeof error;
            // A refused connection also makes the socket writable, so SO_ERROR decides whether the
            // connect really succeeded.
            if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                continue;
        }
        // Ownership moves to the caller's Socket; clearing s.fd keeps the local destructor from
        // closing it.
        socketOut.fd = s.fd;
        s.fd = -1;
        connected = true;
    }
    freeaddrinfo(found);
    return connected;
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a vanished peer an error return instead of a SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // A full send buffer waits for room until the shared deadline; a timeout fails the
            // whole send.
            if (!WaitFor(fd, POLLOUT, MsLeft(deadline))) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

WebTarget SplitUrl(std::string_view url) {
    WebTarget target;
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 3);
    const size_t slash = url.find('/');
    std::string_view hostPort = url.substr(0, slash);
    if (slash != std::string_view::npos) target.path = std::string(url.substr(slash));
    // A colon counts as the port separator only when no ']' follows it: "[::1]:81" gives port 81,
    // while "[::1]" keeps its colons. An empty port keeps the default "80".
    if (const size_t colon = hostPort.rfind(':');
        colon != std::string_view::npos && hostPort.find(']', colon) == std::string_view::npos) {
        const std::string_view port = hostPort.substr(colon + 1);
        if (!port.empty()) target.port = std::string(port);
        hostPort = hostPort.substr(0, colon);
    }
    if (hostPort.size() >= 2 && hostPort.front() == '[' && hostPort.back() == ']')
        hostPort = hostPort.substr(1, hostPort.size() - 2);  // [::1]
    target.host = std::string(hostPort);
    return target;
}

std::string WebRequest(const WebTarget& target, std::string_view userAgent) {
    // "Connection: close" has the server end the reply by closing, which is what ends the read
    // loop in WebGetBody.
    return "GET " + target.path + " HTTP/1.0\r\n" + "Host: " + target.host + "\r\n" +
           "Accept: */*\r\n" + "User-Agent: " + std::string(userAgent) + "\r\n" +
           "Connection: close\r\n" + "\r\n";
}

std::string ReplyBody(std::string_view reply) {
    reply = reply.substr(0, reply.find('\0'));
    constexpr std::string_view kBlankLine = "\r\n\r\n";
    const size_t first = reply.find(kBlankLine);
    if (first == std::string_view::npos) return {};
    std::string_view body = reply.substr(first + kBlankLine.size());
    // Without a second blank line, find gives npos and the whole rest of the reply is kept as the
    // body.
    body = body.substr(0, body.find(kBlankLine));
    const std::string trimmed = Trim(body, " ");
    // Three characters, not three bytes: never cut a UTF-8 sequence. A
    // sequence has at most three continuation bytes, so a run of stray ones
    // in a damaged reply does not stretch one character without bound.
    size_t end = 0;
    // For "é12" (C3 A9 31 32), the first pass takes C3 and its continuation byte, then '1', then
    // '2', so end is 4.
    for (int count = 0; count < 3 && end < trimmed.size(); ++count) {
        ++end;
        for (int more = 0; more < 3 && end < trimmed.size() &&
                           (static_cast<unsigned char>(trimmed[end]) & 0xC0) == 0x80;
             ++more)
            ++end;
    }
    return trimmed.substr(0, end);
}

std::string WebGetBody(std::string_view url, std::string_view userAgent) {
    if (url.empty()) return {};
    const WebTarget target = SplitUrl(url);
    if (target.host.empty()) return {};
    const std::string agent = userAgent.empty() ? kDefaultUserAgent : std::string(userAgent);

    std::vector<char> buffer(kWebBufferBytes, 0);
    const Clock::time_point start = Clock::now();
    // The cap is counted from before connecting, so connect and send time come out of the same
    // budget as reading.
    const Clock::time_point cap = start + std::chrono::milliseconds(kWebExchangeCapMs);
    Socket connection;
    if (!Connect(target, connection, cap)) return {};
    if (!SendAll(connection.fd, WebRequest(target, agent), cap)) return {};

    // First data: look every 20 ms, give up after 10 s since the request.
    const Clock::time_point sent = Clock::now();
    // The minimum keeps the first-data wait inside the overall cap when connecting and sending
    // were slow.
    const Clock::time_point firstDataBy =
        std::min(cap, sent + std::chrono::milliseconds(kWebFirstDataMs));
    // The clock is checked only between polls, so this wait can run past firstDataBy by up to one
    // kWebPollMs poll.
    while (!WaitFor(connection.fd, POLLIN, kWebPollMs)) {
        if (Clock::now() > firstDataBy) return {};
    }
    // Then read on, each piece after the last, until the server closes,
    // the buffer is full, an error, or the cap on the whole exchange.
    size_t filled = 0;
    while (filled < buffer.size()) {
        if (!WaitFor(connection.fd, POLLIN, MsLeft(cap))) break;
        const ssize_t got = recv(connection.fd, buffer.data() + filled, buffer.size() - filled, 0);
        // A spurious wakeup or interrupted recv goes back to polling; 0 from recv means the server
        // closed.
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    // Only the filled bytes are passed on, so the zeroed tail of the buffer never reaches
    // ReplyBody.
    return ReplyBody(std::string_view(buffer.data(), filled));
}

}  // namespace vantor
