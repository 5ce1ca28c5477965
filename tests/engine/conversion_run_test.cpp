// The worker holder: a held run makes no progress at all, a stop answered
// while held converts no further file, a resumed run ends as if never held.
#include "engine/conversion_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/settings.h"
#include "core/state.h"
#include "engine/input_selection.h"
#include "engine/job.h"
#include "platform/files.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::TempDir;

bool WaitFor(bool (*condition)(), int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

int32_t ProgressIndexNow() {
    std::lock_guard<std::mutex> lock(Progress().ProgressLock);
    return Progress().ProgressIndex;
}

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(true);
        ResetStateForTests();
        ResetJob();
        ConversionSettings& s = Settings();
        s.DoImageResize = 1;  // slow enough to be caught in the middle
        s.ImageWidth = 3000;
        s.ImageHeight = 3000;
        s.ImageWidthUnit = 0;
        s.ImageHeightUnit = 0;
        s.KeepAspectRatio = 0;
        State().OutputFolder = mOut.path();
        State().OutputExtension = "dds";
        State().AutoOutputBpp = true;
        // Two entries, so "no further file" can be seen.
        for (const char* name : {"a.psd", "b.psd"}) {
            test::WriteFile(mIn.file(name),
                            test::ReadFile(test::FixturePath("rgb8-nolayers-1600x1200.psd")));
            InputList()[mIn.file(name)] = InputEntry{};
        }
    }
    TempDir mIn;
    TempDir mOut;
};

TEST_F(ConversionRunTest, HeldRunStandsStillAndAStopConvertsNoFurtherFile) {
    ASSERT_TRUE(StartConversion());
    PauseConversion();
    ASSERT_TRUE(WaitFor(ConversionHeld, 60000));
    const int64_t steps = ConversionStepsPassed();
    const int32_t index = ProgressIndexNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(ConversionHeld());
    EXPECT_EQ(ConversionStepsPassed(), steps);
    EXPECT_EQ(ProgressIndexNow(), index);
    EXPECT_FALSE(ConversionFinished());

    StopConversion();
    ResumeConversion();
    const int32_t converted = JoinConversion();
    EXPECT_TRUE(ConversionFinished());
    EXPECT_LE(converted, 1);  // the file in progress, if any, and no other
    EXPECT_FALSE(FileExists(mOut.file("b.dds")));
}

TEST_F(ConversionRunTest, ResumedRunConvertsEverything) {
    ASSERT_TRUE(StartConversion());
    PauseConversion();
    ASSERT_TRUE(WaitFor(ConversionHeld, 60000));
    ResumeConversion();
    EXPECT_EQ(JoinConversion(), 2);
    EXPECT_TRUE(FileExists(mOut.file("a.dds")));
    EXPECT_TRUE(FileExists(mOut.file("b.dds")));
}

TEST_F(ConversionRunTest, FinishedOnlyAfterTheLastFile) {
    EXPECT_TRUE(ConversionFinished());  // nothing started
    ASSERT_TRUE(StartConversion());
    EXPECT_FALSE(ConversionFinished());
    EXPECT_EQ(JoinConversion(), 2);
    EXPECT_TRUE(ConversionFinished());
}

}  // namespace
}  // namespace vantor
