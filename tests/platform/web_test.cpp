// The update check's exchange against a server on 127.0.0.1: the exact
// request, the reply's body, and the bounds on silent and slow servers.
#include "platform/web.h"

#include <gtest/gtest.h>

#include <chrono>

#include "loopback_server.h"
#include "test_support.h"

using namespace vantor;
using vantor::test::LoopbackServer;
using vantor::test::ReadFile;
using Piece = LoopbackServer::Piece;

namespace {

// The User-Agent value that the first exchange must send verbatim.
constexpr const char* kAgent = "Tarnwell PSD to DDS 2.2";
// A minimal HTTP/1.0 status line and one header, closed by the blank CRLF CRLF line; each test
// appends its body after it.
const std::string kHeaders = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// Uses the monotonic clock, so the timing checks are not thrown off if the wall clock changes
// during the wait.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(WebGetBody, SendsExactlyTheRequestLines) {
    // The request must carry the URL's path, a Host without the port, and the given agent, ending
    // in Connection: close and a blank line.
    LoopbackServer server({{kHeaders + "221"}});
    EXPECT_EQ(WebGetBody(server.url(), kAgent), "221");
    EXPECT_EQ(server.request(),
              "GET /files/vantor.dat HTTP/1.0\r\n"
              "Host: 127.0.0.1\r\n"
              "Accept: */*\r\n"
              "User-Agent: Tarnwell PSD to DDS 2.2\r\n"
              "Connection: close\r\n"
              "\r\n");

    // This target has no scheme and no path. The request then asks for "/", and the empty agent is
    // replaced by a fixed default User-Agent string.
    LoopbackServer bare({{kHeaders + "1"}});
    const std::string noPath = "127.0.0.1:" + std::to_string(bare.port());
    EXPECT_EQ(WebGetBody(noPath, ""), "1");
    EXPECT_EQ(bare.request(),
              "GET / HTTP/1.0\r\n"
              "Host: 127.0.0.1\r\n"
              "Accept: */*\r\n"
              "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)\r\n"
              "Connection: close\r\n"
              "\r\n");
}

TEST(WebGetBody, ReadsTheBodyOfTheReply) {
    // 3000 bytes of padding push the reply past 2048 bytes while "221" still starts inside them.
    // The 2100-byte header instead puts the blank line past byte 2048, so no body is found.
    const std::string padding(3000, 'x');
    const std::string longHeader =
        "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(2100, 'p') + "\r\n\r\n";
    // Each row is a reply scripted as pieces, with an optional delay before each piece, plus the
    // body WebGetBody must extract. The second row delays the body by 150 ms, so the client has to
    // keep reading after the headers arrive.
    struct Row {
        const char* what;
        std::vector<Piece> pieces;
        std::string body;
    } rows[] = {
        {"plain reply", {{kHeaders + "221\r\n"}}, "221"},
        {"headers and body in separate writes", {{kHeaders, 0}, {"219", 150}}, "219"},
        {"body cut to three characters", {{kHeaders + "  2.3.4  "}}, "2.3"},
        {"second blank line ends the body", {{kHeaders + "22\r\n\r\n1"}}, "22"},
        {"reply beyond 2048 bytes is cut, body inside", {{kHeaders + "221" + padding}}, "221"},
        {"blank line only after byte 2048", {{longHeader + "221"}}, ""},
        {"no blank line after the headers", {{"HTTP/1.0 200 OK\r\n221"}}, ""},
        {"server closes without a word", {}, ""},
    };
    // Each row gets a fresh server, because a LoopbackServer accepts a single connection.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoopbackServer server(row.pieces);
        EXPECT_EQ(WebGetBody(server.url(), kAgent), row.body);
    }
}

TEST(WebGetBody, FailuresGiveAnEmptyBody) {
    int port = 0;
    {
        // The server binds and listens only while this scope lasts. Once it ends, the listener is
        // closed and the recorded port has nothing accepting on it.
        LoopbackServer closed({});  // a port that was just free
        port = closed.port();
        // An empty URL gives an empty body.
        EXPECT_EQ(WebGetBody("", kAgent), "");
    }
    // A refused connection also yields an empty string, not an error.
    EXPECT_EQ(WebGetBody("http://127.0.0.1:" + std::to_string(port) + "/x", kAgent), "");
    // A URL whose host is empty gives an empty body as well.
    EXPECT_EQ(WebGetBody("http:///files/vantor.dat", kAgent), "");
}

TEST(WebGetBody, SilentServerEndsAfterTheFirstDataWait) {
    // The server accepts and reads the request, then sends nothing while keeping the connection
    // open. The client must give up once kWebFirstDataMs has passed and before kWebExchangeCapMs.
    LoopbackServer server({}, LoopbackServer::After::StaySilent);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebGetBody(server.url(), kAgent), "");
    const double seconds = SecondsSince(start);
    RecordProperty("silent_seconds", std::to_string(seconds));
    std::printf("silent server: gave up after %.3f s\n", seconds);
    EXPECT_GE(seconds, kWebFirstDataMs / 1000.0);  // waited the whole 10 s
    EXPECT_LT(seconds, kWebExchangeCapMs / 1000.0);
}

TEST(WebGetBody, SlowServerEndsAtTheExchangeCap) {
    // Partial headers arrive, then one byte every 500 ms, so data never stops long enough for the
    // first-data wait to end. Only the overall exchange cap can stop it.
    LoopbackServer server({{"HTTP/1.0 200 OK\r\nX-Slow: "}}, LoopbackServer::After::DripForever);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebGetBody(server.url(), kAgent), "");
    const double seconds = SecondsSince(start);
    RecordProperty("slow_seconds", std::to_string(seconds));
    std::printf("slow server: gave up after %.3f s\n", seconds);
    // 0.1 s of slack below the cap allows for timer rounding; the 10 s above it only has to show
    // that the call returned.
    EXPECT_GE(seconds, kWebExchangeCapMs / 1000.0 - 0.1);
    EXPECT_LT(seconds, kWebExchangeCapMs / 1000.0 + 10);  // ended, not hanging
}

// ReplyBody works on the raw reply. It takes the text after the first CRLF CRLF, trims spaces,
// keeps at most three characters and stops at a zero byte. Four two-byte "é" sequences give three,
// six bytes, so the limit counts UTF-8 characters rather than bytes. A tab is not trimmed and
// counts as one of the three.
TEST(ReplyBody, RulesOnRawReplies) {
    struct Row {
        std::string reply;
        std::string body;
    } rows[] = {
        {"H\r\n\r\n221", "221"},
        {"H\r\n\r\n   7   ", "7"},
        {"H\r\n\r\n\t221", "\t22"},  // only spaces are trimmed
        {std::string("H\r\n\r\n2\0"
                     "21",
                     9),
         "2"},  // text ends at the first zero byte
        {"H\r\n\r\n\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"H\r\n221", ""},
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(ReplyBody(row.reply), row.body) << row.reply;
}

// A fuzzer's reply: stray UTF-8 continuation bytes after each character.
// Each character keeps at most the three a sequence can have, so the body
// stays three characters (at most 12 bytes), not the rest of the reply.
TEST(ReplyBody, StrayContinuationBytesDoNotStretchTheBody) {
    const std::string reply =
        ReadFile(test::TestDataPath("web/reply-stray-continuation-bytes.bin"));
    // This guards against a missing data file, which would make the check below pass on an empty
    // reply.
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(ReplyBody(reply), "\xFF\xFF\xBF\xBF\xBF\x08\xBF\xBF\xBF");
}

TEST(SplitUrl, HostPortAndPath) {
    struct Row {
        const char* url;
        const char* host;
        const char* port;
        const char* path;
    } rows[] = {
        {"http://www.tarnwell.example/files/vantor.dat", "www.tarnwell.example", "80",
         "/files/vantor.dat"},
        {"127.0.0.1:8080", "127.0.0.1", "8080", "/"},
        {"http://[::1]:81/a", "::1", "81", "/a"},
        {"host", "host", "80", "/"},
    };
    for (const Row& row : rows) {
        const WebTarget t = SplitUrl(row.url);
        EXPECT_EQ(t.host, row.host) << row.url;
        EXPECT_EQ(t.port, row.port) << row.url;
        EXPECT_EQ(t.path, row.path) << row.url;
    }
}
