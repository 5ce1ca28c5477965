#pragma once
// The update check's one network exchange: a hand-built HTTP/1.0 GET over a
// plain TCP connection. Blocking; any thread; no shared state.
#include <string>
#include <string_view>

namespace vantor {

// Bounds of one exchange.
constexpr int kWebBufferBytes = 2048;     // the reply is cut to this many bytes
constexpr int kWebFirstDataMs = 10000;    // no data by then: give up
constexpr int kWebPollMs = 20;            // how often the first-data wait looks
constexpr int kWebExchangeCapMs = 15000;  // the whole exchange, however slow the server

struct WebTarget {
    std::string host;
    std::string port = "80";
    std::string path = "/";
};
// "http://host:port/path" (scheme and port optional) split into its parts;
// the path always begins with "/". An empty host when the url names none.
WebTarget SplitUrl(std::string_view url);

// The exact request bytes: GET line, Host, Accept, User-Agent, Connection,
// each ending in CR LF, then an empty line.
std::string WebRequest(const WebTarget& target, std::string_view userAgent);

// The reply's body as the update check reads it: the text up to the first
// zero byte, the part between the first and second CR LF CR LF, trimmed of
// spaces, its first three characters. "" when there is no blank line.
std::string ReplyBody(std::string_view reply);

// Connects, sends WebRequest, waits at most kWebFirstDataMs for the first
// data (looking every kWebPollMs), then reads until the server closes, an
// error, kWebBufferBytes received or kWebExchangeCapMs since the request.
// Returns ReplyBody of what arrived, or "" on any failure. An empty user
// agent means the traditional browser string.
std::string WebGetBody(std::string_view url, std::string_view userAgent);

}  // namespace vantor
