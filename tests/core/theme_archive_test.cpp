// theme.cfg values, the theme list and the pictures a theme offers, over
// archives built in the test.
#include "core/theme_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "core/state.h"
#include "test_support.h"
#include "zip_builder.h"

using namespace vantor;
using vantor::test::TempDir;
using vantor::test::WriteFile;
using vantor::test::ZipBuilder;

TEST(ThemeValue, MatchingRules) {
    const std::string cfg =
        "[Theme]\r\nName = Hand Drawn \r\n"
        "[Icons]\r\nNewFolder=folder\r\nNew=\tpage\t.png\r\nOpen=a=b\r\nEmpty=\r\nNoEquals\r\n"
        "[buttons]\r\nConvert=big.png\r\nLast=unended";
    struct Row {
        const char* section;
        const char* key;
        const char* value;
    } rows[] = {
        {"Theme", "Name", "Hand Drawn"},  // spaces trimmed at both ends
        {"theme", "NAME", "Hand Drawn"},  // section and key ignore case
        {"Icons", "New", "folder"},       // a prefix matches the longer key's line first
        {"Icons", "NewFolder", "folder"},
        {"Icons", "Open", "a"},  // cut at the second "="
        {"Icons", "Empty", ""},
        {"Icons", "NoEquals", ""},
        {"Icons", "Convert", ""},  // lies in the next section
        {"Icons", "Name", ""},     // lies in an earlier section
        {"Buttons", "Convert", "big.png"},
        {"Buttons", "Last", ""},  // last line without a line end
        {"Missing", "Name", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ThemeValue(cfg, row.section, row.key), row.value)
            << row.section << "/" << row.key;
    // Tabs inside the value go; CR LF is the only line end there is.
    EXPECT_EQ(ThemeValue("[I]\r\nA=\tx\ty \r\n", "I", "A"), "xy");
    EXPECT_EQ(ThemeValue("[I]\nA=x\n", "I", "A"), "");
    EXPECT_EQ(ThemeValue("[I]\r\nA=x\r\n", "I", ""), "x");
}

TEST(ThemeArchive, IconSizesAndPictureFiles) {
    const int sizes[][2] = {{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {5, 16}, {-1, 16}};
    for (const auto& [ui, px] : sizes) EXPECT_EQ(ToolbarIconSize(ui), px) << ui;
    EXPECT_EQ(ThemePictureFile("convert", 16), "convert_16.png");
    EXPECT_EQ(ThemePictureFile("open.PNG", 48), "open.PNG");
    EXPECT_EQ(ThemePictureFile("a.png.bak", 48), "a.png.bak");
}

class ThemeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStateForTests();
        ResetSettings(false);
        State().ProgramFolder = mDir.path();
        std::filesystem::create_directory(mDir.path() + "gfx");
    }
    void Put(const std::string& name, const std::string& bytes) {
        WriteFile(mDir.path() + "gfx/" + name, bytes);
    }
    TempDir mDir;
};

TEST_F(ThemeFolder, ScanReadsDisplayNamesFromTheFirst255Bytes) {
    const std::string late = "[Icons]\r\n" + std::string(260, ';') + "\r\n[Theme]\r\nName=Late\r\n";
    Put("alpha.zip", ZipBuilder().add("theme.cfg", "[Theme]\r\nName=Alpha One\r\n").bytes());
    Put("late.zip", ZipBuilder().add("theme.cfg", late).bytes());
    Put("nocfg.zip", ZipBuilder().add("other.txt", "x").bytes());
    Put("broken.zip", "PK\x03\x04 not really");
    Put("empty.zip", "");
    Put("readme.txt", "not a theme");
    std::filesystem::create_directory(mDir.path() + "gfx/folder.zip");
    ScanThemes();
    const std::map<std::string, std::string> expected{{"alpha", "Alpha One"},
                                                      {"broken", "broken"},
                                                      {"empty", "empty"},
                                                      {"late", ""},
                                                      {"nocfg", ""}};
    EXPECT_EQ(ThemeList().names, expected);
    EXPECT_EQ(ThemeList().current, "nocfg");  // the last one added
}

TEST_F(ThemeFolder, NoGfxFolderKeepsEverything) {
    std::filesystem::remove(mDir.path() + "gfx");
    Settings().UiTheme = "handdrawn";
    ScanThemes();
    EXPECT_TRUE(ThemeList().names.empty());
    EXPECT_TRUE(CollectThemePictures(true, true, true).empty());
    EXPECT_EQ(Settings().UiTheme, "handdrawn");
}

TEST_F(ThemeFolder, PicturesPerSetAndSize) {
    Put("t.zip", ZipBuilder()
                     .add("theme.cfg",
                          "[Buttons]\r\nConvert=big.png\r\n[Icons]\r\nNew=new\r\nAdd=add.png\r\n")
                     .add("big.png", "B")
                     .add("new_16.png", "N16")
                     .add("new_32.png", "N32")
                     .add("new_48.png", "N48")
                     .add("add.png", "A")
                     .bytes());
    Settings().UiTheme = "t";
    Settings().UiSize = 3;
    std::map<int, std::string> got;
    std::map<int, std::string> large;
    for (const ThemePicture& p : CollectThemePictures(true, true, true))
        (p.large ? large : got)[p.slot] = p.png;
    // Slots: Convert button 2, New menu 5 / toolbar 29, Add menu 6 / toolbar 30.
    const std::map<int, std::string> expected{
        {2, "B"}, {5, "N16"}, {29, "N48"}, {6, "A"}, {30, "A"}};
    EXPECT_EQ(got, expected);
    // Twice the size where the theme has it: the menu's 32 (no 96 for the
    // toolbar), and nothing for a picture named with its file.
    EXPECT_EQ(large, (std::map<int, std::string>{{5, "N32"}}));
    got.clear();
    large.clear();
    Settings().UiSize = 0;
    for (const ThemePicture& p : CollectThemePictures(false, false, true))
        (p.large ? large : got)[p.slot] = p.png;
    EXPECT_EQ(got, (std::map<int, std::string>{{29, "N16"}, {30, "A"}}));
    EXPECT_EQ(large, (std::map<int, std::string>{{29, "N32"}}));
}
