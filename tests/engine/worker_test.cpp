// The batch worker on a thread of its own, watched and stopped the way the
// progress window does it: progress values read under ProgressLock while it
// runs, KeepRunning cleared while the first of two entries converts.
#include "engine/worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "engine/job.h"
#include "platform/files.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::FixturePath;
using test::TempDir;

// One look at the progress values, taken under the lock.
struct Snapshot {
    int32_t index = 0;
    std::string file;
    int32_t converted = 0;
};

Snapshot ReadProgress() {
    ProgressValues& p = Progress();
    std::lock_guard<std::mutex> lock(p.ProgressLock);
    return {p.ProgressIndex, p.ProgressFile, p.ConvertedCount};
}

class ThreadedWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(true);
        ResetStateForTests();
        ResetJob();
        State().OutputFolder = out.path();
        State().OutputExtension = "dds";
        State().AutoOutputBpp = true;
        // Both entries are blown up to a size that takes a while to convert,
        // so the first one is still running when the watcher sees it start.
        ConversionSettings& s = Settings();
        s.DoImageResize = 1;
        s.ImageWidth = 2048;
        s.ImageHeight = 2048;
        s.ImageResizeAlgorithm = 5;  // Lanczos, the slowest filter
        InputList()[first] = {};
        InputList()[second] = {};
    }

    // Polls like the progress window until the worker publishes `stopAt`
    // (then clears KeepRunning) or ends. Every snapshot is kept.
    std::vector<Snapshot> RunAndWatch(int32_t stopAt) {
        ResetProgress();
        std::vector<Snapshot> seen;
        std::atomic<bool> ended{false};
        std::thread worker([&ended] {
            BatchWorker(nullptr);
            ended = true;
        });
        bool stopped = false;
        while (!ended) {
            {
                ProgressValues& p = Progress();
                std::lock_guard<std::mutex> lock(p.ProgressLock);
                seen.push_back({p.ProgressIndex, p.ProgressFile, p.ConvertedCount});
                if (!stopped && p.ProgressIndex == stopAt) {
                    p.KeepRunning = false;  // the user confirmed the stop
                    stopped = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        return seen;
    }

    std::vector<std::string> Outputs() {
        std::vector<std::string> names = ListFolder(out.path());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir out;
    // The input list is ordered by path: `first` is converted first.
    const std::string first = FixturePath("gray8-raw-4x4.psd");
    const std::string second = FixturePath("rgb8-raw-2layers-4x4.psd");
};

TEST_F(ThreadedWorkerTest, StopsAfterTheEntryBeingConverted) {
    const std::vector<Snapshot> seen = RunAndWatch(1);

    // The watcher saw the first entry start, with its path, and never the second.
    int32_t highest = 0;
    std::string fileOfFirst;
    for (const Snapshot& s : seen) {
        highest = std::max(highest, s.index);
        if (s.index == 1) fileOfFirst = s.file;
    }
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(fileOfFirst, first);
    const Snapshot end = ReadProgress();
    EXPECT_EQ(end.index, 1);
    EXPECT_EQ(end.converted, 1);  // the entry in progress was finished, not cut short
    EXPECT_EQ(Outputs(), std::vector<std::string>{"gray8-raw-4x4.dds"});
    EXPECT_EQ(test::NvddsinfoField(out.file("gray8-raw-4x4.dds"), "Width"), "2048");
}

TEST_F(ThreadedWorkerTest, ANewJobRunsAgainAfterAStop) {
    (void)RunAndWatch(1);
    ASSERT_EQ(ReadProgress().converted, 1);

    // The next start resets the progress values and KeepRunning with them.
    const std::vector<Snapshot> seen = RunAndWatch(-1);
    int32_t last = 0;
    for (const Snapshot& s : seen) {
        EXPECT_GE(s.index, last) << "progress went backwards";
        last = s.index;
    }
    const Snapshot end = ReadProgress();
    EXPECT_EQ(end.index, 2);
    EXPECT_EQ(end.file, second);
    EXPECT_EQ(end.converted, 2);
    EXPECT_EQ(Outputs(),
              (std::vector<std::string>{"gray8-raw-4x4.dds", "rgb8-raw-2layers-4x4.dds"}));
}

}  // namespace
}  // namespace vantor
