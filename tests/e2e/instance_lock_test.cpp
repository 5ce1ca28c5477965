// The single-instance lock as another user on the machine could meet it: a
// lock file planted and held in /tmp, where the program once put its lock
// when there was no runtime folder, must not stop it; and a lock that cannot
// be opened lets it run instead of ending silently.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace vantor {
namespace {

using test::ReadFile;
using test::RunResult;
using test::TempDir;
using test::WriteFile;

class LockTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(mHome.file("pic.psd"), ReadFile(test::FixturePath("rgb8-1layer-101x55.psd")));
        std::filesystem::create_directory(mHome.file("out"));
    }
    // The conversion with the given environment before the executable.
    RunResult Convert(const std::string& environment) const {
        return test::RunShell(
            "env -u XDG_RUNTIME_DIR " + environment + " HOME=" + test::ShellQuote(mHome.path()) +
            " XDG_CONFIG_HOME=" + test::ShellQuote(mHome.file("config")) + " " +
            test::ShellQuote(VANTOR_EXE) + " -q -i " + test::ShellQuote(mHome.file("pic.psd")) +
            " -o " + test::ShellQuote(mHome.file("out")) + " </dev/null 2>&1");
    }
    TempDir mHome;
};

TEST_F(LockTest, APlantedLockInTmpDoesNotStopTheProgram) {
    // Another user's file, mode 600, held by their process (this test).
    const std::string planted =
        "/tmp/Tarnwell PSD to DDS 2.2-" + std::to_string(getuid()) + ".lock";
    const bool existed = std::filesystem::exists(planted);
    const int fd = open(planted.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    if (!existed && geteuid() == 0) (void)!fchown(fd, 65534, 65534);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the planted lock is held by someone else";

    RunResult run = Convert("");
    close(fd);
    if (!existed) unlink(planted.c_str());
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::exists(mHome.file("out/pic.dds"))) << "converted nothing";
    // The lock went to this user's own cache folder instead.
    EXPECT_TRUE(std::filesystem::exists(mHome.file(".cache/Tarnwell/vantor")));
}

TEST_F(LockTest, ALockThatCannotBeOpenedLetsTheProgramRun) {
    const std::string runtime = mHome.file("runtime");
    mkdir(runtime.c_str(), 0700);
    mkdir((runtime + "/Tarnwell PSD to DDS 2.2.lock").c_str(), 0700);  // a folder, not a file
    RunResult run = Convert("XDG_RUNTIME_DIR=" + test::ShellQuote(runtime));
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::exists(mHome.file("out/pic.dds"))) << "converted nothing";
}

}  // namespace
}  // namespace vantor
