// A folder of PSDs, or several files, in one console run: what is taken,
// where each output goes, the counts, the lines on both streams, a Ctrl-C
// in the middle, and the outputs compared byte for byte with single runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::FixturePath;
using test::ReadFile;
using test::RunResult;
using test::TempDir;
using test::WriteFile;

const Lines kBanner = {"Tarnwell PSD to DDS 2.2", "Copyright (c) 2019-2026 Tarnwell Software",
                       "https://www.tarnwell.example/vantor/", " "};

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every file below `folder`, as paths below it, sorted.
Lines FilesBelow(const std::string& folder) {
    Lines files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The tree of the tests, below the home folder:
//   tree/broken.psd          damaged (no signature): fails, the run goes on
//   tree/notes.txt           not a picture: passed over, not counted
//   tree/empty/              nothing in it
//   tree/roof/brick.psd
//   tree/top.psd
//   tree/walls/brick.PSD     capitals; the same name as roof/brick.psd
//   tree/walls/deep/moss.PSB
// and single.psd beside the tree. In path order the inputs are broken,
// roof/brick, top, walls/brick, walls/deep/moss.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder :
             {"tree/walls/deep", "tree/roof", "tree/empty", "out", "single", "runtime", "config"})
            fs::create_directories(mHome.file(folder));
        Copy("rgb8-1layer-101x55.psd", "tree/top.psd");
        Copy("gray8-raw-4x4.psd", "tree/walls/brick.PSD");
        Copy("rgb8-compat-64x64.psb", "tree/walls/deep/moss.PSB");
        Copy("rgb8-photopea-32x32.psd", "tree/roof/brick.psd");
        Copy("broken-signature.psd", "tree/broken.psd");
        Copy("rgb8-raw-2layers-4x4.psd", "single.psd");
        WriteFile(mHome.file("tree/notes.txt"), "brick: 4x4\n");
    }

    void Copy(const char* fixture, const char* to) {
        WriteFile(mHome.file(to), ReadFile(FixturePath(fixture)));
    }

    RunResult Run(const Lines& args) {
        RunResult run = test::RunVantor(args, Home());
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run;
    }

    // The DDS a run of the one file alone writes.
    std::string SingleRun(const std::string& input) {
        const std::string out = Home() + "single/";
        RunResult run = Run({"-q", "-i", Home() + input, "-o", out});
        EXPECT_EQ(run.out, "");
        const std::string dds = out + fs::path(input).stem().string() + ".dds";
        std::string bytes = ReadFile(dds);
        fs::remove(dds);
        EXPECT_EQ(bytes.substr(0, 4), "DDS ") << input;
        return bytes;
    }

    // The only line the damaged file gives on standard error.
    void ExpectBrokenLineOnly(const std::string& err) {
        const Lines lines = SplitLines(err);
        ASSERT_EQ(lines.size(), 1u) << err;
        EXPECT_EQ(lines[0].rfind(Home() + "tree/broken.psd: ", 0), 0u) << err;
    }

    std::string Home() const { return mHome.path(); }

    TempDir mHome;
};

Lines Summary(int added, int converted) {
    return {"Preparing...",
            "Importing...",
            "Import complete, new files added: " + std::to_string(added),
            "Converting...",
            "Conversion complete",
            "Files converted: " + std::to_string(converted) + " of " + std::to_string(added)};
}

TEST_F(BatchTest, AFolderConvertsEveryPictureBelowItKeepingItsSubfolders) {
    RunResult run = Run({"-i", Home() + "tree", "-o", Home() + "out"});
    EXPECT_EQ(run.lines, Join({kBanner, Summary(5, 4)}));
    ExpectBrokenLineOnly(run.err);  // no progress lines: standard error is no terminal
    EXPECT_EQ(FilesBelow(Home() + "out"),
              (Lines{"roof/brick.dds", "top.dds", "walls/brick.dds", "walls/deep/moss.dds"}));
    // The same bytes as runs of one file each.
    for (const auto& [input, output] : std::vector<std::pair<std::string, std::string>>{
             {"tree/roof/brick.psd", "roof/brick.dds"},
             {"tree/top.psd", "top.dds"},
             {"tree/walls/brick.PSD", "walls/brick.dds"},
             {"tree/walls/deep/moss.PSB", "walls/deep/moss.dds"}})
        EXPECT_TRUE(ReadFile(Home() + "out/" + output) == SingleRun(input)) << output;
}

TEST_F(BatchTest, WithoutSubfoldersASecondOutputOfTheSameNameFailsNamingBoth) {
    RunResult run = Run({"-i", Home() + "tree/", "-o", Home() + "out", "--no-subfolders"});
    EXPECT_EQ(run.lines, Join({kBanner, Summary(5, 3)}));
    const Lines err = SplitLines(run.err);
    ASSERT_EQ(err.size(), 2u) << run.err;
    EXPECT_EQ(err[0].rfind(Home() + "tree/broken.psd: ", 0), 0u);
    EXPECT_EQ(err[1], Home() + "tree/walls/brick.PSD: would replace " + Home() +
                          "out/brick.dds, written from " + Home() +
                          "tree/roof/brick.psd in this run");
    EXPECT_EQ(FilesBelow(Home() + "out"), (Lines{"brick.dds", "moss.dds", "top.dds"}));
    // The first writer's file stands.
    EXPECT_TRUE(ReadFile(Home() + "out/brick.dds") == SingleRun("tree/roof/brick.psd"));
}

TEST_F(BatchTest, SequenceNumbersFollowPathOrderAndSkipTheFailedFile) {
    RunResult run = Run({"-d", "-i", Home() + "tree", "-o", Home() + "out", "--no-subfolders",
                         "--filename-mask=%n%_%filename%.%ext%"});
    Lines processing;
    for (const std::string& line : run.lines)
        if (line.rfind("Processing: ", 0) == 0) processing.push_back(line.substr(12));
    const std::string t = Home() + "tree/";
    EXPECT_EQ(processing, (Lines{t + "broken.psd", t + "roof/brick.psd", t + "top.psd",
                                 t + "walls/brick.PSD", t + "walls/deep/moss.PSB"}));
    EXPECT_EQ(FilesBelow(Home() + "out"),
              (Lines{"00001_brick.dds", "00002_top.dds", "00003_brick.dds", "00004_moss.dds"}));
    EXPECT_TRUE(ReadFile(Home() + "out/00003_brick.dds") == SingleRun("tree/walls/brick.PSD"));
    // The report names the folder as given; its folder-free output line is
    // the output folder.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "Input: " + Home() + "tree"),
              run.lines.end());
}

TEST_F(BatchTest, EveryInputOptionAddsItsFilesAndWithoutOutputEachGoesBesideItsInput) {
    RunResult run = Run({"-i", Home() + "tree/walls", "-i", Home() + "single.psd", "-o",
                         Home() + "out", "-i", Home() + "tree/walls/brick.PSD"});
    EXPECT_EQ(run.lines, Join({kBanner, Summary(3, 3)}));  // a file named twice counts once
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesBelow(Home() + "out"), (Lines{"brick.dds", "deep/moss.dds", "single.dds"}));

    run = Run({"-q", "-i", Home() + "tree/walls", "--input=" + Home() + "single.psd"});
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(Home() + "tree/walls/brick.dds"));
    EXPECT_TRUE(fs::exists(Home() + "tree/walls/deep/moss.dds"));
    EXPECT_TRUE(fs::exists(Home() + "single.dds"));
}

TEST_F(BatchTest, AFolderWithoutPicturesConvertsNothing) {
    const Lines stopped = {"Conversion stopped",
                           "No input file(s) found. Please, add valid file(s) and try again!"};
    for (const char* folder : {"tree/empty", "tree/empty/"}) {
        RunResult run = Run({"-i", Home() + folder, "-o", Home() + "out"});
        EXPECT_EQ(run.lines,
                  Join({kBanner,
                        {"Preparing...", "Importing...", "Import complete, new files added: 0"},
                        stopped}));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Run({"-q", "-i", Home() + folder}).lines, stopped);
    }
    EXPECT_TRUE(FilesBelow(Home() + "out").empty());
}

// --- runs watched from outside: a terminal on standard error, Ctrl-C ---

struct Spawned {
    pid_t pid = -1;
    std::string out;  // files the streams go to
    std::string err;
};

class WatchedBatchTest : public BatchTest {
protected:
    // Starts vantor with `environment` added, standard output to a file and
    // standard error to `errFd` (a file of its own when -1).
    Spawned Start(const Lines& args, const Lines& environment, int errFd = -1, int inFd = -1) {
        Spawned s{-1, Home() + "stdout.txt", Home() + "stderr.txt"};
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_RUNTIME_DIR", (Home() + "runtime").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (Home() + "config").c_str(), 1);
            setenv("HOME", Home().c_str(), 1);
            for (const std::string& e : environment) putenv(strdup(e.c_str()));
            const int in = inFd >= 0 ? inFd : open("/dev/null", O_RDONLY);
            const int out = open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err =
                errFd >= 0 ? errFd : open(s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(VANTOR_EXE)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(VANTOR_EXE, argv.data());
            _exit(127);
        }
        s.pid = pid;
        return s;
    }

    // Waits (at most a minute) until `check` holds; false at once when the
    // process has ended first (it stays there to be waited for).
    template <typename Check>
    bool WaitFor(pid_t pid, Check check) {
        for (int i = 0; i < 6000; ++i) {
            if (check()) return true;
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid)
                return check();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The process's status once it has ended; one still running after a
    // minute is killed, and its status says so.
    int Wait(pid_t pid) {
        int status = 0;
        for (int i = 0; i < 6000; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "still running after a minute";
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return status;
    }

    // The shim goes first; a sanitizer build is told not to mind.
    Lines Shim(const Lines& more) const {
        Lines environment{std::string("LD_PRELOAD=") + VANTOR_IO_SHIM,
                          "ASAN_OPTIONS=verify_asan_link_order=0"};
        environment.insert(environment.end(), more.begin(), more.end());
        return environment;
    }
};

TEST_F(WatchedBatchTest, OnATerminalEachFileGetsAProgressLineOnStandardError) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);

    auto runOnTerminal = [&](const Lines& args) {
        const Spawned s = Start(args, {}, terminal);
        const int status = Wait(s.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::string seen;
        fcntl(master, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
        return std::make_pair(SplitLines(ReadFile(s.out)), SplitLines(seen));
    };

    auto [out, err] = runOnTerminal({"-i", Home() + "tree", "-o", Home() + "out"});
    EXPECT_EQ(out, Join({kBanner, Summary(5, 4)}));  // standard output as ever
    ASSERT_EQ(err.size(), 6u);
    EXPECT_EQ(err[0], "[1/5] broken.psd");
    EXPECT_EQ(err[1].rfind(Home() + "tree/broken.psd: ", 0), 0u);  // after its own line
    EXPECT_EQ(Lines(err.begin() + 2, err.end()),
              (Lines{"[2/5] roof/brick.psd", "[3/5] top.psd", "[4/5] walls/brick.PSD",
                     "[5/5] walls/deep/moss.PSB"}));

    std::tie(out, err) = runOnTerminal({"-q", "-i", Home() + "tree", "-o", Home() + "out"});
    EXPECT_EQ(out, Lines{});
    ASSERT_EQ(err.size(), 1u);  // quiet: the failure alone
    EXPECT_EQ(err[0].rfind(Home() + "tree/broken.psd: ", 0), 0u);
    close(terminal);
    close(master);
}

// Ctrl-C while the third file loads: that file is finished, no further one
// is started, the summary is printed and the exit code is 0.
TEST_F(WatchedBatchTest, CtrlCEndsAfterTheFileInHandAndSumsUp) {
    const std::string marker = Home() + "held";
    const Spawned s = Start({"-i", Home() + "tree", "-o", Home() + "out"},
                            Shim({"VANTOR_SHIM_GATE=tree/top.psd:" + marker}));
    ASSERT_TRUE(WaitFor(s.pid, [&] { return fs::exists(marker); }));
    EXPECT_EQ(FilesBelow(Home() + "out"), Lines{"roof/brick.dds"});
    kill(s.pid, SIGINT);
    // The run has taken the request before the held file may go on.
    ASSERT_TRUE(
        WaitFor(s.pid, [&] { return ReadFile(s.err).find("interrupted") != std::string::npos; }));
    fs::remove(marker);
    const int status = Wait(s.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(SplitLines(ReadFile(s.out)),
              Join({kBanner,
                    {"Preparing...", "Importing...", "Import complete, new files added: 5",
                     "Converting...", "Conversion stopped", "Files converted: 2 of 5"}}));
    const Lines err = SplitLines(ReadFile(s.err));
    ASSERT_EQ(err.size(), 2u);
    EXPECT_EQ(err[0].rfind(Home() + "tree/broken.psd: ", 0), 0u);
    EXPECT_EQ(err[1], "vantor: interrupted: ending after the file in hand (again to end at once)");
    // Only whole files: each as a run of its file alone writes it.
    EXPECT_EQ(FilesBelow(Home() + "out"), (Lines{"roof/brick.dds", "top.dds"}));
    EXPECT_TRUE(ReadFile(Home() + "out/roof/brick.dds") == SingleRun("tree/roof/brick.psd"));
    EXPECT_TRUE(ReadFile(Home() + "out/top.dds") == SingleRun("tree/top.psd"));
}

// A second Ctrl-C ends at once, even while the output stands under its
// temporary name (a file system without unnamed files): the name goes too.
TEST_F(WatchedBatchTest, ASecondCtrlCEndsAtOnceLeavingNoTemporaryFile) {
    const std::string marker = Home() + "held";
    const Spawned s = Start(
        {"-i", Home() + "single.psd", "-i", Home() + "tree/top.psd", "-o", Home() + "out"},
        Shim({"VANTOR_SHIM_NO_TMPFILE=1", "VANTOR_SHIM_GATE=" + Home() + "out/vantor:" + marker}));
    ASSERT_TRUE(WaitFor(s.pid, [&] { return fs::exists(marker); }));
    ASSERT_EQ(FilesBelow(Home() + "out").size(), 1u);  // the temporary name
    kill(s.pid, SIGINT);
    ASSERT_TRUE(
        WaitFor(s.pid, [&] { return ReadFile(s.err).find("interrupted") != std::string::npos; }));
    kill(s.pid, SIGINT);
    const int status = Wait(s.pid);
    fs::remove(marker);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(FilesBelow(Home() + "out"), Lines{});
}

// Once the batch is over, Ctrl-C is what it always was: at the pause
// prompt it ends the program at once.
TEST_F(WatchedBatchTest, AfterTheBatchCtrlCEndsAtOnce) {
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);  // a key that never comes
    const Spawned s = Start({"-p", "-i", Home() + "tree", "-o", Home() + "out"}, {}, -1, keys[0]);
    close(keys[0]);
    ASSERT_TRUE(WaitFor(s.pid, [&] {
        return ReadFile(s.out).find("Press any key to exit.") != std::string::npos;
    }));
    kill(s.pid, SIGINT);
    const int status = Wait(s.pid);
    close(keys[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(FilesBelow(Home() + "out").size(), 4u);
}

}  // namespace
}  // namespace vantor
