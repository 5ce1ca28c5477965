/*
 * Tests how output names are built from a mask, watermark text and path helpers, and how the
 * sequence and random counters that feed the `%n%` and `%rnd%` tokens move. `ExpandFilenameMask`
 * reads `Settings().FilenameMask` together with the global `State()` fields (input path,
 * extension, size, bpp, counters). Each test therefore sets those fields before it expands, and
 * `SetUp` resets both globals so that no value carries over from another test.
 */
#include "engine/naming.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"

namespace vantor {
namespace {

class NamingTest : public ::testing::Test {
protected:
    // Gives every test the same output folder, extension and input, so a test only sets what it
    // varies.
    void SetUp() override {
        ResetSettings(true);
        ResetStateForTests();
        State().OutputFolder = "/out/";
        State().OutputExtension = "dds";
        State().CurrentInput = "/in/Photo.psd";
    }
};

struct MaskCase {
    const char* input;
    const char* mask;
    const char* expected;
};

// Each `MaskCase` runs with 640x480, 32 bpp, sequence 1 and random 42, so every row can spell its
// expected name exactly.
class MaskTest : public NamingTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, ExpandsTheMask) {
    const MaskCase& c = GetParam();
    State().CurrentInput = c.input;
    State().FinalWidth = 640;
    State().FinalHeight = 480;
    State().OutputBpp = 32;
    State().SequenceNumber = 1;
    State().RandomNumber = 42;
    Settings().FilenameMask = c.mask;
    EXPECT_EQ(ExpandFilenameMask(), c.expected) << c.mask;
}

// Tokens match in any case, and an empty mask gives the file name plus extension. Literal mask
// text comes out lower case ("Photo_" gives "photo_"). `[t]`, `[u]` and `[l]` set the case of a
// value. The input named "%ext%" yields "dds", so a token inside a substituted value is expanded
// too.
INSTANTIATE_TEST_SUITE_P(
    Tokens, MaskTest,
    ::testing::Values(MaskCase{"/in/a.psd", "", "a.dds"},
                      MaskCase{"/in/a.psd", "%filename%.%ext%", "a.dds"},
                      MaskCase{"/in/a.psd", "%FILENAME%.%EXT%", "a.dds"},
                      MaskCase{"/in/Shot.psd", "Photo_%n%.%ext%", "photo_00001.dds"},
                      MaskCase{"/in/mY_PHOTO.psd", "%filename[t]%.%ext[t]%", "My_photo.Dds"},
                      MaskCase{"/in/mY_PHOTO.psd", "%filename[u]%-%filename[l]%.%ext[u]%",
                               "MY_PHOTO-my_photo.DDS"},
                      MaskCase{"/in/%ext%.psd", "%filename%.%ext%", "dds.dds"},
                      MaskCase{"/in/a.psd", "%width%x%height%_%bpp%", "640x480_32"},
                      MaskCase{"/in/a.psd", "r%rnd%", "r00042"},
                      MaskCase{"/in/a.psd", "out.dds", "out.dds"},
                      MaskCase{"/in/Ünï.psd", "%filename[u]%", "ÜNÏ"}));

TEST_F(NamingTest, SequenceNumbersAreFiveCharacters) {
    Settings().FilenameMask = "%n%";
    State().SequenceNumber = 123456;
    EXPECT_EQ(ExpandFilenameMask(), "12345");  // a longer number keeps its first five digits
    // After the reset the sequence is 1, and each advance adds one. The random number stays within
    // 1..99999 across all 200 advances.
    ResetNameCounters();
    EXPECT_EQ(ExpandFilenameMask(), "00001");
    AdvanceNameCounters();
    EXPECT_EQ(ExpandFilenameMask(), "00002");
    for (int i = 0; i < 200; ++i) {
        AdvanceNameCounters();
        EXPECT_GE(State().RandomNumber, 1);
        EXPECT_LE(State().RandomNumber, 99999);
    }
}

// The mask is 4+1+2+1+2+1+2+1+2+1+2 = 19 characters once every field is zero-padded, and only the
// year is compared with the clock.
TEST_F(NamingTest, DateTokensReadTheLocalClock) {
    Settings().FilenameMask = "%yyyy%-%mm%-%dd% %hh%:%ii%:%ss%";
    std::tm now = NowLocalTm();
    std::string name = ExpandFilenameMask();
    ASSERT_EQ(name.size(), 19u);
    EXPECT_EQ(name.substr(0, 4), std::to_string(now.tm_year + 1900));
}

TEST_F(NamingTest, WatermarkTextNeedsTwoPercentSigns) {
    State().FinalWidth = 50;
    State().FinalHeight = 30;
    // The rule counts "%" signs: one alone cannot hold a token.
    EXPECT_EQ(ExpandWatermarkText("Size %width"), "Size %width");
    // Here the two signs enclose only a space, which names no token, so the text stays as it is.
    EXPECT_EQ(ExpandWatermarkText("100% %width"), "100% %width");
    EXPECT_EQ(ExpandWatermarkText("%width%x%height%"), "50x30");
    EXPECT_EQ(ExpandWatermarkText("Made By %WIDTH%x%Height% px"), "Made By 50x30 px");
}

// The folder is cut at either "/" or "\", and surrounding quotes go. Only the last dot counts, and
// a leading dot does not. "name.with space" keeps its dot because what follows it holds a space.
TEST(FileNameWithoutExtensionTest, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"archive", "archive"},        {".profile", ".profile"},
        {"photo.", "photo"},           {"scan.final.psd", "scan.final"},
        {"/a.b/c", "c"},               {"/x y/my file.psd", "my file"},
        {"C:\\in\\x.psd", "x"},        {"\"quoted.psd\"", "quoted"},
        {"/in/name.with space", "name.with space"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(FileNameWithoutExtension(path), expected) << path;
}

TEST(RelativeSubfolderOfTest, Table) {
    EXPECT_EQ(RelativeSubfolderOf("/in/raw/a.psd", "/in/"), "raw/");
    EXPECT_EQ(RelativeSubfolderOf("/in/a.psd", "/in/"), "");
    EXPECT_EQ(RelativeSubfolderOf("/other/a.psd", "/in/"), "");
    EXPECT_EQ(RelativeSubfolderOf("", "/in/"), "");
    EXPECT_EQ(RelativeSubfolderOf("/in/a.psd", ""), "");
    // Only a leading base counts, and only as a whole folder.
    EXPECT_EQ(RelativeSubfolderOf("tree/subtree/a.psd", "tree/"), "subtree/");
    EXPECT_EQ(RelativeSubfolderOf("/in/data/in/a.psd", "/in/"), "data/in/");
    EXPECT_EQ(RelativeSubfolderOf("/x/in/a.psd", "/in/"), "");
    // A base without its trailing "/" still counts as a whole folder, so "tree" matches
    // "tree/walls/" but not "treehouse/".
    EXPECT_EQ(RelativeSubfolderOf("tree/walls/a.psd", "tree"), "walls/");
    EXPECT_EQ(RelativeSubfolderOf("treehouse/a.psd", "tree"), "");
}

// Both paths are the output folder, then the subfolder only when `KeepSubfolders` is 1, then the
// name. The temporary name starts with "vantor" and keeps the output extension.
TEST_F(NamingTest, OutputAndTemporaryPathsShareTheFolder) {
    State().RelativeSubfolder = "raw/";  // token values keep their own case
    Settings().KeepSubfolders = 1;
    EXPECT_EQ(OutputFilePath(), "/out/raw/Photo.dds");
    std::string temporary = TemporaryFilePath();
    ASSERT_EQ(temporary.substr(0, 15), "/out/raw/vantor");
    EXPECT_EQ(temporary.substr(temporary.size() - 4), ".dds");
    Settings().KeepSubfolders = 0;
    EXPECT_EQ(OutputFilePath(), "/out/Photo.dds");
    EXPECT_EQ(TemporaryFilePath().substr(0, 11), "/out/vantor");
}

// The name is the prefix, then one letter per decimal digit of the local seconds ('0'→'a' …
// '9'→'j', so 1702 becomes "bhac"), then five random lowercase letters, then the suffix. The times
// read before and after the call are both accepted in case the clock ticks during the call.
TEST(RandomLetterNameTest, DateLettersThenFiveRandomLetters) {
    int32_t before = NowLocalSeconds();
    std::string name = RandomLetterName("vantor", ".x");
    int32_t after = NowLocalSeconds();
    std::string digits = std::to_string(before);
    ASSERT_EQ(name.size(), 6 + digits.size() + 5 + 2);
    std::string dateLetters = name.substr(6, digits.size());
    auto lettersOf = [](int32_t seconds) {
        std::string s;
        for (char d : std::to_string(seconds)) s += static_cast<char>('a' + (d - '0'));
        return s;
    };
    EXPECT_TRUE(dateLetters == lettersOf(before) || dateLetters == lettersOf(after));
    for (char c : name.substr(6 + digits.size(), 5)) EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_EQ(name.substr(name.size() - 2), ".x");
}

}  // namespace
}  // namespace vantor
