// Sizes that crashed or hung the decoder, DevIL or FreeImage's rescaler: a
// large-document file of 33000 x 33000 in 396 KB, and resize targets far
// beyond any texture. Each fails its file at once with "Conversion stopped"
// and the reason on standard error; nothing is written. A run that does not
// end within 30 seconds counts as hung (the times are in the report).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

using test::RunResult;
using test::RunVantor;
using test::TempDir;

struct SizeCase {
    const char* title;
    std::string input;  // a fixture or a test data file
    std::vector<std::string> options;
    const char* reason;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.title;
}

class HostileSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(HostileSizeTest, FailsTheFileAtOnceAndSaysWhy) {
    const SizeCase& c = GetParam();
    TempDir home;
    std::filesystem::create_directory(home.file("out"));
    ASSERT_TRUE(std::filesystem::exists(c.input)) << c.input;
    std::vector<std::string> args = {"-i", c.input, "-o", home.file("out")};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const auto begin = std::chrono::steady_clock::now();
    RunResult run = RunVantor(args, home.path(), {}, "timeout -s KILL 30");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    RecordProperty("seconds", std::to_string(seconds));
    std::cout << "[ time     ] " << c.title << ": " << seconds << " s\n";

    ASSERT_NE(run.exitCode, 137) << "hung: killed after 30 s";
    EXPECT_EQ(run.exitCode, 0) << "crashed";
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "Conversion stopped");
    EXPECT_EQ(run.err, c.input + ": " + c.reason + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(home.file("out")));
}

const std::string kPicture = test::FixturePath("rgb8-nolayers-1600x1200.psd");
const std::string kHuge = test::TestDataPath("psd/crash-psb-33000x33000-empty-rows.psd");

INSTANTIATE_TEST_SUITE_P(
    Sizes, HostileSizeTest,
    ::testing::Values(SizeCase{"LargeDocument33000",
                               kHuge,
                               {},
                               "too large for a DDS texture: 33000 x 33000 pixels"},
                      SizeCase{"Resize33000",
                               kPicture,
                               {"--width=33000", "--height=33000", "--width-unit=pixels"},
                               "too large for a DDS texture: 33000 x 33000 pixels"},
                      SizeCase{"ResizeBillionWide",
                               kPicture,
                               {"--width=1000000000", "--height=1"},
                               "too large for a DDS texture: 1000000000 x 1 pixels"},
                      SizeCase{"ResizeIntMaxHigh",
                               kPicture,
                               {"--width=1", "--height=2147483647"},
                               "too large for a DDS texture: 1 x 2147483647 pixels"},
                      SizeCase{"ResizeTwoHundredMillionWide",
                               kPicture,
                               {"--width=200000000", "--height=3"},
                               "too large for a DDS texture: 200000000 x 3 pixels"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace vantor
