// Nothing lost: a save that cannot finish (full disk, size limit, a signal
// or a kill half-way) leaves the previous output byte for byte and no other
// file, and a filename mask cannot turn the output into the input or lead it
// out of its folder. The real executable, as a script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

using test::ReadFile;
using test::RunResult;
using test::RunVantor;
using test::TempDir;
using test::WriteFile;

const char* kPicture = "rgb8-nolayers-1600x1200.psd";
const std::string kOld = "the previous output, to be kept byte for byte";

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Names_ = std::vector<std::string>;

// A home with the picture as in/pic.psd, an empty out/ and an older
// out/pic.dds.
class NothingLostTest : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(mHome.file("in").c_str(), 0755);
        mkdir(mHome.file("out").c_str(), 0755);
        WriteFile(Input(), ReadFile(test::FixturePath(kPicture)));
        ASSERT_FALSE(ReadFile(Input()).empty()) << "fixture missing: " << kPicture;
    }
    std::string Input() const { return mHome.file("in/pic.psd"); }
    std::string Out() const { return mHome.file("out/"); }
    void PlantOldOutput(const std::string& folder) const { WriteFile(folder + "pic.dds", kOld); }

    TempDir mHome;
};

// --- a save that runs out of room ---

enum class Limit { SmallDisk, FileSizeLimit };
struct DiskCase {
    const char* title;
    Limit limit;
};
void PrintTo(const DiskCase& c, std::ostream* os) {
    *os << c.title;
}

class FullDiskTest : public NothingLostTest, public ::testing::WithParamInterface<DiskCase> {
protected:
    void TearDown() override {
        if (mMounted) umount2(Out().c_str(), MNT_DETACH);
    }
    bool mMounted = false;
};

TEST_P(FullDiskTest, KeepsTheOldOutputAndSaysWhy) {
    std::string prefix;
    if (GetParam().limit == Limit::SmallDisk) {
        if (geteuid() != 0) GTEST_SKIP() << "a small tmpfs needs root; the size-limit case runs";
        if (mount("tmpfs", Out().c_str(), "tmpfs", 0, "size=200k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here; the size-limit case runs";
        mMounted = true;
    } else {
        // 200 KB whether the shell counts in 512 or 1024-byte blocks; the
        // signal that would end the process at the limit is ignored, so the
        // writes themselves fail, as on a full disk.
        prefix = "trap '' XFSZ; ulimit -f 200;";
    }
    PlantOldOutput(Out());
    RunResult run = RunVantor({"-i", Input(), "-o", Out()}, mHome.path(), {}, prefix);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "Conversion stopped") << run.out;
    EXPECT_EQ(ReadFile(Out() + "pic.dds"), kOld);
    EXPECT_EQ(Names(Out()), Names_{"pic.dds"});
    const std::string reason = GetParam().limit == Limit::SmallDisk
                                   ? "disk full"
                                   : "output larger than the file size limit allows";
    EXPECT_EQ(run.err, Input() + ": " + reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Saving, FullDiskTest,
                         ::testing::Values(DiskCase{"SmallDisk", Limit::SmallDisk},
                                           DiskCase{"FileSizeLimit", Limit::FileSizeLimit}),
                         [](const auto& info) { return std::string(info.param.title); });

// --- a run ended by a signal while it saves ---

struct SignalCase {
    const char* title;
    int signal;
    bool unnamedFiles;  // false: the file system is made to refuse O_TMPFILE
};
void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.title;
}

class InterruptedSaveTest : public NothingLostTest,
                            public ::testing::WithParamInterface<SignalCase> {
protected:
    // Starts the conversion of a picture large enough that saving takes a
    // good part of the run.
    pid_t Start() const {
        std::vector<std::string> env = {
            "XDG_RUNTIME_DIR=" + mHome.file("runtime"), "XDG_CONFIG_HOME=" + mHome.file("config"),
            "HOME=" + mHome.path(), "PATH=/usr/bin:/bin", "ASAN_OPTIONS=verify_asan_link_order=0"};
        if (!GetParam().unnamedFiles) {
            env.push_back(std::string("LD_PRELOAD=") + VANTOR_IO_SHIM);
            env.push_back("VANTOR_SHIM_NO_TMPFILE=1");
        }
        std::vector<std::string> args = {VANTOR_EXE, "-q",  "-i",           Input(),
                                         "-o",       Out(), "--width=3000", "--height=2250"};
        mkdir(mHome.file("runtime").c_str(), 0700);
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv, envp;
            for (auto& a : args) argv.push_back(a.data());
            for (auto& e : env) envp.push_back(e.data());
            argv.push_back(nullptr);
            envp.push_back(nullptr);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    }
};

TEST_P(InterruptedSaveTest, LeavesTheOldOutputAndNoTemporaryFile) {
    // How long a whole run takes here, and the size of a whole output.
    const auto begin = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(Start(), &status, 0);
    const auto whole = std::chrono::steady_clock::now() - begin;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string complete = ReadFile(Out() + "pic.dds");
    ASSERT_GT(complete.size(), 4u * 1024 * 1024);

    // Two points in the run; two earlier ones as well should a busy machine
    // have made the measured run slower than these.
    int interrupted = 0;
    int tried = 0;
    for (double share : {0.55, 0.8, 0.3, 0.15}) {
        if (tried++ >= 2 && interrupted > 0) break;
        PlantOldOutput(Out());
        const pid_t pid = Start();
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::milliseconds>(whole * share));
        kill(pid, GetParam().signal);
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) ++interrupted;
        const std::string now = ReadFile(Out() + "pic.dds");
        EXPECT_TRUE(now == kOld || now == complete) << "at " << share << ": a partial output";
        EXPECT_EQ(Names(Out()), Names_{"pic.dds"}) << "at " << share;
    }
    EXPECT_GT(interrupted, 0) << "every run had ended before its signal";
}

INSTANTIATE_TEST_SUITE_P(Saving, InterruptedSaveTest,
                         ::testing::Values(SignalCase{"Kill", SIGKILL, true},
                                           SignalCase{"Interrupt", SIGINT, true},
                                           SignalCase{"Terminate", SIGTERM, true},
                                           SignalCase{"HangUp", SIGHUP, true},
                                           SignalCase{"InterruptNamedTemporary", SIGINT, false},
                                           SignalCase{"TerminateNamedTemporary", SIGTERM, false},
                                           SignalCase{"HangUpNamedTemporary", SIGHUP, false}),
                         [](const auto& info) { return std::string(info.param.title); });

// --- filename masks that point at the input or out of the folder ---

struct MaskCase {
    const char* title;
    const char* mask;
    bool withOutputFolder;  // else the output goes beside the input
    const char* reason;     // nullptr: converts
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.title;
}

class MaskTest : public NothingLostTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, NeverReplacesTheInputNorLeavesTheFolder) {
    const MaskCase& c = GetParam();
    const std::string original = ReadFile(Input());
    ASSERT_EQ(link(Input().c_str(), mHome.file("in/twin.psd").c_str()), 0);
    mkdir(mHome.file("out/sub").c_str(), 0755);
    std::vector<std::string> args = {"-i", Input(), std::string("--filename-mask=") + c.mask};
    if (c.withOutputFolder) args.insert(args.end(), {"-o", Out()});
    RunResult run = RunVantor(args, mHome.path());

    EXPECT_EQ(ReadFile(Input()), original);
    EXPECT_EQ(Names(mHome.file("in")), (Names_{"pic.psd", "twin.psd"}));
    EXPECT_FALSE(std::filesystem::exists(mHome.file("pic.dds")));
    ASSERT_FALSE(run.lines.empty());
    if (c.reason) {
        EXPECT_EQ(run.lines.back(), "Conversion stopped");
        EXPECT_EQ(run.err, Input() + ": " + c.reason + "\n");
        EXPECT_EQ(Names(Out()), Names_{"sub"});
        EXPECT_EQ(Names(mHome.file("out/sub")), Names_{});
    } else {
        EXPECT_EQ(run.lines.back(), "Files converted: 1 of 1");
        EXPECT_EQ(Names(mHome.file("out/sub")), Names_{"pic.dds"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Naming, MaskTest,
    ::testing::Values(
        MaskCase{"InputItself", "%filename%.psd", false, "the output would replace the input file"},
        MaskCase{"HardLinkOfInput", "twin.psd", false, "the output would replace the input file"},
        MaskCase{"ParentFolder", "../%filename%.%ext%", true,
                 "the filename mask leaves the output folder"},
        MaskCase{"ThroughSubfolder", "sub/../../%filename%.%ext%", true,
                 "the filename mask leaves the output folder"},
        MaskCase{"IntoSubfolder", "sub/%filename%.%ext%", true, nullptr}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace vantor
