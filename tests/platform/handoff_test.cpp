// Handing a file to the running window: what goes over the socket, who may
// send it, and how much of it is read.
#include "platform/handoff.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "test_support.h"

namespace vantor {
namespace {

using test::TempDir;

// A raw client, for what the program's own sender never sends.
int ConnectTo(const std::string& path) {
    // Builds a client by hand, to send what HandToRunningWindow never would. A path longer than
    // sun_path is cut so the address keeps its terminator. On a failed connect the socket is
    // closed and -1 returned.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct PathsCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> paths;
};
// Makes test output show the case name rather than dumping its raw bytes.
void PrintTo(const PathsCase& c, std::ostream* os) {
    *os << c.name;
}

class HandoffPathsTest : public ::testing::TestWithParam<PathsCase> {};

TEST_P(HandoffPathsTest, TakesCompleteAbsoluteLines) {
    // Each case gives received bytes and the paths expected: only complete lines starting with
    // '/', in order. In the zero-byte case the string is built with length 16 so the embedded '\0'
    // is kept.
    EXPECT_EQ(HandoffPaths(GetParam().bytes), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HandoffPathsTest,
    ::testing::Values(
        PathsCase{"one", "/a/b.psd\n", {"/a/b.psd"}},
        PathsCase{"two in order", "/b.psd\n/a.psd\n", {"/b.psd", "/a.psd"}},
        PathsCase{"spaces and Unicode kept", "/x/my p\xc3\xa4th.psd\n", {"/x/my p\xc3\xa4th.psd"}},
        PathsCase{"empty and relative lines dropped", "\nrel.psd\n/abs.psd\n", {"/abs.psd"}},
        PathsCase{"a line cut short does not count", "/whole.psd\n/cut", {"/whole.psd"}},
        PathsCase{
            "a zero byte spoils its line", std::string("/a\0b.psd\n/c.psd\n", 16), {"/c.psd"}},
        PathsCase{"nothing", "", {}}),
    [](const auto& info) {
        // Test parameter names allow only letters, digits and '_', so every other character is
        // replaced: "two in order" becomes "two_in_order".
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Each test gets a fresh temporary folder, with the socket path inside it.
class HandoffTest : public ::testing::Test {
protected:
    std::string Socket() const { return mFolder.file("window.socket"); }
    TempDir mFolder;
};

TEST_F(HandoffTest, TheListenerGetsWhatTheSenderHands) {
    HandoffListener listener;
    ASSERT_TRUE(listener.Listen(Socket()));
    struct stat st {};
    ASSERT_EQ(lstat(Socket().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The socket file must be a real socket with no permission bits for group or others.
    EXPECT_EQ(st.st_mode & 077, 0u);

    // Accept(0) does not wait: with no client queued it returns an empty list at once.
    EXPECT_TRUE(listener.Accept(0).empty());  // nobody waiting: no block, nothing
    // The relative path is dropped on the way. The listener gets only the absolute ones, in the
    // order sent.
    ASSERT_TRUE(HandToRunningWindow(Socket(), {"/in/a.psd", "relative.psd", "/in/b c.psd"}));
    EXPECT_EQ(listener.Accept(), (std::vector<std::string>{"/in/a.psd", "/in/b c.psd"}));
}

TEST_F(HandoffTest, TheSenderWaitsForAWindowStillStartingAndGivesUpOnNone) {
    // With nobody listening, a 100 ms budget runs out and the send reports failure.
    EXPECT_FALSE(HandToRunningWindow(Socket(), {"/a.psd"}, 100));  // nobody listens

    HandoffListener listener;
    // The listener appears only after 300 ms, so the 5000 ms send has to keep trying until then.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(listener.Listen(Socket()));
    });
    const bool sent = HandToRunningWindow(Socket(), {"/late.psd"}, 5000);
    late.join();
    ASSERT_TRUE(sent);
    EXPECT_EQ(listener.Accept(), std::vector<std::string>{"/late.psd"});
}

TEST_F(HandoffTest, ReadsAtMostTheLimitAndNeverWaitsLongForASlowSender) {
    HandoffListener listener;
    ASSERT_TRUE(listener.Listen(Socket()));
    // More than the limit: the sender refuses it whole.
    EXPECT_FALSE(HandToRunningWindow(Socket(), {"/" + std::string(kHandoffMaxBytes, 'x')}));

    // A client that writes on and on: only complete lines within the limit.
    std::string flood;
    // Builds at least three times the limit of numbered lines, so reading must stop well before
    // the end.
    for (int i = 0; flood.size() < 3 * kHandoffMaxBytes; ++i)
        flood += "/file" + std::to_string(i) + ".psd\n";
    const int writer = ConnectTo(Socket());
    ASSERT_GE(writer, 0);
    // The write runs on its own thread because it can block while the listener reads.
    std::thread write([&] { (void)!::write(writer, flood.data(), flood.size()); });
    const std::vector<std::string> paths = listener.Accept(2000);
    write.join();
    close(writer);
    ASSERT_FALSE(paths.empty());
    size_t bytes = 0;
    // Each path costs its length plus a newline. The joined paths must be an exact prefix of the
    // flood: whole lines from the start, none skipped, within the limit.
    for (const std::string& p : paths) bytes += p.size() + 1;
    EXPECT_LE(bytes, kHandoffMaxBytes);
    EXPECT_EQ(paths.front(), "/file0.psd");
    EXPECT_EQ(flood.compare(0, bytes,
                            [&] {
                                std::string joined;
                                for (const std::string& p : paths) joined += p + '\n';
                                return joined;
                            }()),
              0);

    // A client that connects and says nothing holds the listener only for
    // the time it is given.
    const int silent = ConnectTo(Socket());
    ASSERT_GE(silent, 0);
    // A client that never writes must not hold Accept much past its 200 ms.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(listener.Accept(200).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    close(silent);
}

TEST_F(HandoffTest, AStaleSocketIsReplacedAndNothingElseIsTouched) {
    {
        HandoffListener first;
        ASSERT_TRUE(first.Listen(Socket()));
    }
    // Closing the listener removes its socket file.
    EXPECT_NE(access(Socket().c_str(), F_OK), 0);  // removed when it closed

    // A crashed instance leaves its socket file behind.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(stale);
    HandoffListener second;
    ASSERT_TRUE(second.Listen(Socket()));
    ASSERT_TRUE(HandToRunningWindow(Socket(), {"/after.psd"}));
    EXPECT_EQ(second.Accept(), std::vector<std::string>{"/after.psd"});

    // A regular file at the path makes Listen fail and is left unchanged.
    const std::string file = mFolder.file("a-file");
    test::WriteFile(file, "keep me");
    HandoffListener third;
    EXPECT_FALSE(third.Listen(file));
    EXPECT_EQ(test::ReadFile(file), "keep me");
}

TEST_F(HandoffTest, AnotherUsersConnectionIsRefused) {
    // Only root can switch the child to another user id.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    HandoffListener listener;
    ASSERT_TRUE(listener.Listen(Socket()));
    // Let the other user reach the socket at all, so only the check stops it.
    chmod(mFolder.path().c_str(), 0711);
    chmod(Socket().c_str(), 0666);
    const pid_t child = fork();
    if (child == 0) {
        // Exit codes 2, 3 and 4 name the step that failed. Exit 0 means the line was written, so
        // the listener's empty result is a refusal, not a failed connection.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = ConnectTo(Socket());
        if (fd < 0) _exit(3);
        const char line[] = "/from/another/user.psd\n";
        _exit(::write(fd, line, sizeof(line) - 1) > 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(listener.Accept().empty());
    // And this user's own connection still gets through.
    ASSERT_TRUE(HandToRunningWindow(Socket(), {"/mine.psd"}));
    EXPECT_EQ(listener.Accept(), std::vector<std::string>{"/mine.psd"});
}

TEST_F(HandoffTest, TheSocketLivesBesideTheLockWhenItsPathFits) {
    // The expected path joins the folder path and the name directly. 120 characters overflow a
    // Unix socket address, so an empty path is returned. The variable is unset afterwards so later
    // tests do not see it.
    setenv("XDG_RUNTIME_DIR", mFolder.path().c_str(), 1);
    EXPECT_EQ(HandoffSocketPath("Title 1.0"), mFolder.path() + "Title 1.0.socket");
    EXPECT_EQ(HandoffSocketPath(std::string(120, 'T')), "");  // beyond a socket address
    unsetenv("XDG_RUNTIME_DIR");
}

// Only exactly one argument that names an existing file yields a path. No arguments, two, a
// missing file, a folder or an option all give an empty string.
TEST(OpenWithFileTest, OnlyASingleExistingFileCounts) {
    TempDir folder;
    const std::string file = folder.file("pic.psd");
    test::WriteFile(file, "x");
    EXPECT_EQ(OpenWithFile({file}), file);
    EXPECT_EQ(OpenWithFile({}), "");
    EXPECT_EQ(OpenWithFile({file, file}), "");
    EXPECT_EQ(OpenWithFile({folder.file("missing.psd")}), "");
    EXPECT_EQ(OpenWithFile({folder.path()}), "");  // a folder
    EXPECT_EQ(OpenWithFile({"-i"}), "");
    // Relative to the start folder, made absolute and tidy.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    EXPECT_EQ(OpenWithFile({"./pic.psd"}), file);
    ASSERT_EQ(chdir(previous), 0);
    std::free(previous);
}

}  // namespace
}  // namespace vantor
