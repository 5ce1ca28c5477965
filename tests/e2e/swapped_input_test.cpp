// The PSD check and the decoder read one open file: a file swapped for a
// crafted one between the check and the decoder's open never reaches
// FreeImage. A preloaded shim makes every open of the input after the first
// open the crafted file instead; the conversion must be the one of the
// checked file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "test_support.h"

namespace vantor {
namespace {

using test::ReadFile;
using test::RunResult;
using test::RunVantor;
using test::TempDir;
using test::WriteFile;

class SwappedInputTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SwappedInputTest, DecodesTheFileThatWasChecked) {
    TempDir home;
    const std::string input = home.file("pic.psd");
    WriteFile(input, ReadFile(test::FixturePath(GetParam())));
    ASSERT_FALSE(ReadFile(input).empty()) << GetParam();
    std::filesystem::create_directory(home.file("plain"));
    std::filesystem::create_directory(home.file("swapped"));
    const std::string crafted = test::TestDataPath("psd/crash-rle-row-overrun.psd");
    ASSERT_TRUE(std::filesystem::exists(crafted));

    RunResult plain = RunVantor({"-q", "-i", input, "-o", home.file("plain")}, home.path());
    ASSERT_EQ(plain.out, "");
    const std::string shim = std::string("LD_PRELOAD=") + VANTOR_IO_SHIM +
                             " ASAN_OPTIONS=verify_asan_link_order=0 VANTOR_SHIM_SWAP=" +
                             test::ShellQuote(input + ":" + crafted);
    RunResult swapped =
        RunVantor({"-q", "-i", input, "-o", home.file("swapped")}, home.path(), {}, shim);
    EXPECT_EQ(swapped.exitCode, 0) << "crashed";
    EXPECT_EQ(swapped.out, "") << swapped.err;  // quiet: nothing printed on success
    const std::string expected = ReadFile(home.file("plain/pic.dds"));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(ReadFile(home.file("swapped/pic.dds")) == expected);
}

// The first crashed FreeImage when the crafted file got through; the second
// gave a wrong picture or none.
INSTANTIATE_TEST_SUITE_P(Fixtures, SwappedInputTest,
                         ::testing::Values("rgb8-photopea-32x32.psd", "rgb8-1layer-101x55.psd"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace vantor
