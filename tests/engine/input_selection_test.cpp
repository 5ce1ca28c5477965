#include "engine/input_selection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "engine/job.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::TempDir;
using test::WriteFile;

class InputSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(true);
        ResetStateForTests();
        ResetJob();
    }
    TempDir dir;
};

TEST_F(InputSelectionTest, TakesOneAcceptedFileAtATime) {
    WriteFile(dir.file("a.psd"), "x");
    WriteFile(dir.file("b.PSD"), "x");
    WriteFile(dir.file("empty.psd"), "");
    WriteFile(dir.file("c.png"), "x");
    EXPECT_TRUE(AddInputFile(dir.file("a.psd")));
    EXPECT_TRUE(AddInputFile(dir.file("b.PSD")));  // extension compared in lower case
    ASSERT_EQ(InputList().size(), 1u);
    EXPECT_EQ(InputList().begin()->first, dir.file("b.PSD"));

    EXPECT_FALSE(AddInputFile(dir.file("empty.psd")));
    EXPECT_FALSE(AddInputFile(dir.file("c.png")));
    EXPECT_EQ(InputList().begin()->first, dir.file("b.PSD"));  // refusals change nothing

    EXPECT_TRUE(AddInputFile(dir.file("missing.psd")));  // fails later, when it is loaded
    EXPECT_EQ(InputList().begin()->first, dir.file("missing.psd"));
}

// The words the console and the window give for a path that is not taken.
TEST_F(InputSelectionTest, SaysWhyAPathIsNotTaken) {
    WriteFile(dir.file("big.PSB"), "x");
    WriteFile(dir.file("empty.psd"), "");
    WriteFile(dir.file("notes.txt"), "x");
    std::filesystem::create_directory(dir.file("dotted.psd"));
    WriteFile(dir.file("dotted.psd/inner"), "x");
    WriteFile(dir.file("plain"), "x");
    const struct {
        std::string path;
        const char* why;
    } rows[] = {
        {dir.file("big.PSB"), ""},
        {dir.file("missing.psb"), ""},
        {dir.file("empty.psd"), "is empty"},
        {dir.file("notes.txt"), "is not a PSD or PSB file"},
        {dir.file("plain"), "is not a PSD or PSB file"},
        {dir.file("dotted.psd"), "is a folder"},
        {dir.file("dotted.psd/inner"), "is not a PSD or PSB file"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(InputRefusal(row.path), row.why) << row.path;
        EXPECT_EQ(AddInputFile(row.path), std::string(row.why).empty()) << row.path;
    }
}

TEST_F(InputSelectionTest, StoresTheSubfolderBelowTheInputFolder) {
    State().InputFolder = dir.path();
    EXPECT_TRUE(AddInputFile(dir.file("raw/a.psd")));
    EXPECT_EQ(InputList().begin()->second.RelativeSubfolder, "raw/");
}

// A batch keeps every file it is given, each once, with its own subfolder
// and output folder; refusals are those of a single file.
TEST_F(InputSelectionTest, AppendKeepsWhatTheListHolds) {
    WriteFile(dir.file("b.psd"), "x");
    WriteFile(dir.file("a.PSB"), "x");
    WriteFile(dir.file("empty.psd"), "");
    EXPECT_TRUE(AppendInputFile(dir.file("b.psd"), "walls/", "/out/"));
    EXPECT_TRUE(AppendInputFile(dir.file("a.PSB"), ""));
    EXPECT_FALSE(AppendInputFile(dir.file("b.psd"), "other/"));  // named twice: converted once
    EXPECT_FALSE(AppendInputFile(dir.file("empty.psd"), ""));
    EXPECT_FALSE(AppendInputFile(dir.path(), ""));
    ASSERT_EQ(InputList().size(), 2u);
    auto it = InputList().begin();  // the list walks in path order
    EXPECT_EQ(it->first, dir.file("a.PSB"));
    EXPECT_EQ(it->second.OutputFolder, "");
    ++it;
    EXPECT_EQ(it->first, dir.file("b.psd"));
    EXPECT_EQ(it->second.RelativeSubfolder, "walls/");  // the first naming stays
    EXPECT_EQ(it->second.OutputFolder, "/out/");

    EXPECT_TRUE(AddInputFile(dir.file("b.psd")));  // the window's one file empties the list
    EXPECT_EQ(InputList().size(), 1u);
}

// A texture tree as artists keep one: subfolders, capital extensions, files
// that are no pictures, an empty folder and links of every kind.
class FolderWalkTest : public InputSelectionTest {
protected:
    void SetUp() override {
        InputSelectionTest::SetUp();
        namespace fs = std::filesystem;
        root = dir.file("tree");
        for (const char* folder : {"tree/walls/deep", "tree/empty", "tree/a-b", "outside"})
            fs::create_directories(dir.file(folder));
        for (const char* file : {"tree/top.psd", "tree/walls/brick.PSD", "tree/walls/deep/moss.PsB",
                                 "tree/a-b/x.psd", "tree/notes.txt", "tree/walls/readme",
                                 "tree/walls/psd", "tree/zero.psd", "outside/far.psd"})
            WriteFile(dir.file(file), std::string(file) == "tree/zero.psd" ? "" : "x");
        fs::create_directory_symlink(dir.file("outside"), dir.file("tree/far"));
        fs::create_directory_symlink("..", dir.file("tree/walls/up"));
        fs::create_directory_symlink("walls/deep", dir.file("tree/mossy"));
        fs::create_symlink(dir.file("outside/far.psd"), dir.file("tree/linked.psd"));
        fs::create_symlink(dir.file("gone.psd"), dir.file("tree/dangling.psd"));
        ASSERT_EQ(mkfifo(dir.file("tree/pipe.psd").c_str(), 0600), 0);
    }
    std::string root;
};

TEST_F(FolderWalkTest, FindsEveryPictureBelowInPathOrderAndNeverLeavesTheTree) {
    const FolderWalk walk = InputFilesBelow(root);  // given without the trailing "/"
    std::vector<std::pair<std::string, std::string>> found;
    for (const FoundInput& f : walk.files) found.emplace_back(f.path, f.RelativeSubfolder);
    const std::string t = root + "/";
    // Byte order of the whole path ("a-b/" < "linked.psd" < "mossy/" < "top"
    // < "walls/"), the order the input list keeps and %n% counts in. The
    // empty file is found: refusing it is the list's business.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {t + "a-b/x.psd", "a-b/"},
                         {t + "linked.psd", ""},
                         {t + "mossy/moss.PsB", "mossy/"},
                         {t + "top.psd", ""},
                         {t + "walls/brick.PSD", "walls/"},
                         {t + "walls/deep/moss.PsB", "walls/deep/"},
                         {t + "zero.psd", ""},
                     }));
    std::vector<std::pair<std::string, std::string>> passed;
    for (const FileNote& n : walk.passedOver) passed.emplace_back(n.input, n.text);
    EXPECT_EQ(passed, (std::vector<std::pair<std::string, std::string>>{
                          {t + "far", "a link to a folder outside " + t + ", not followed"},
                          {t + "walls/up", "a link to a folder it lies in, not followed"},
                      }));
}

TEST_F(FolderWalkTest, AnEmptyFolderHoldsNothing) {
    const FolderWalk walk = InputFilesBelow(root + "/empty");
    EXPECT_TRUE(walk.files.empty());
    EXPECT_TRUE(walk.passedOver.empty());
}

// The console's -i options, as given: relative paths, a folder and files in
// it, a path twice, and what is not taken, each with its words.
TEST_F(FolderWalkTest, SeveralPathsAddEachDocumentOnceAndSayWhatIsNotTaken) {
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const InputImport import =
        AddInputPaths({"tree/walls", "tree/top.psd", "tree/walls", "tree/notes.txt",
                       "tree/zero.psd", "tree/walls/brick.PSD"},
                      true);
    const std::string cwd = std::filesystem::current_path().string() + "/";
    std::filesystem::current_path(saved);

    EXPECT_EQ(import.added, 3);
    std::vector<std::vector<std::string>> entries;
    for (const auto& [path, entry] : InputList())
        entries.push_back({path, entry.RelativeSubfolder, entry.OutputFolder});
    EXPECT_EQ(entries, (std::vector<std::vector<std::string>>{
                           {"tree/top.psd", "", cwd + "tree/"},
                           {"tree/walls/brick.PSD", "", cwd + "tree/walls/"},
                           {"tree/walls/deep/moss.PsB", "deep/", cwd + "tree/walls/"},
                       }));
    std::vector<std::pair<std::string, std::string>> notTaken;
    for (const FileNote& n : import.notTaken) notTaken.emplace_back(n.input, n.text);
    EXPECT_EQ(notTaken,
              (std::vector<std::pair<std::string, std::string>>{
                  {"tree/walls/up", "a link to a folder outside tree/walls/, not followed"},
                  {"tree/notes.txt", "is not a PSD or PSB file"},
                  {"tree/zero.psd", "is empty"},
              }));

    // With an output folder for the run, the entries name none of their own.
    InputList().clear();
    EXPECT_EQ(AddInputPaths({root}, false).added, 7 - 1);  // the empty file is not taken
    for (const auto& [path, entry] : InputList()) EXPECT_EQ(entry.OutputFolder, "") << path;
}

TEST_F(InputSelectionTest, RecentFoldersAreNewestFirstWithoutDuplicates) {
    EXPECT_FALSE(RememberOutputFolder(""));
    Settings().OutFoldersNumber = 5;
    for (const char* f : {"/1/", "/2/", "/3/", "/4/", "/5/"}) EXPECT_TRUE(RememberOutputFolder(f));
    EXPECT_EQ(Settings().RecentOutFolders, "/5/\t/4/\t/3/\t/2/\t/1/");
    EXPECT_TRUE(RememberOutputFolder("/6/"));  // the oldest goes
    EXPECT_EQ(Settings().RecentOutFolders, "/6/\t/5/\t/4/\t/3/\t/2/");
    EXPECT_TRUE(RememberOutputFolder("/out/"));
    EXPECT_TRUE(RememberOutputFolder("/OUT/"));  // same folder in other letters replaces it
    EXPECT_EQ(RecentOutputFolder(0), "/OUT/");
    EXPECT_EQ(RecentOutputFolder(1), "/6/");
    EXPECT_EQ(RecentOutputFolder(9), "");
}

// A folder picked without its "/" and stored with it at the launch, or a
// list saved by an earlier version with both: the list keeps one of them.
TEST_F(InputSelectionTest, AFolderWithAndWithoutItsSlashIsOneFolder) {
    Settings().OutFoldersNumber = 5;
    Settings().RecentOutFolders = "/x/out	/y/	/x/out/";
    EXPECT_TRUE(RememberOutputFolder("/x/out/"));
    EXPECT_EQ(Settings().RecentOutFolders, "/x/out/	/y/");
    EXPECT_TRUE(RememberOutputFolder("/y"));
    EXPECT_EQ(Settings().RecentOutFolders, "/y	/x/out/");
    EXPECT_TRUE(RememberOutputFolder("/"));  // the root keeps its only "/"
    EXPECT_EQ(Settings().RecentOutFolders, "/	/y	/x/out/");
}

TEST_F(InputSelectionTest, RecentOutputFolderTrimsSpaces) {
    Settings().RecentOutFolders = "  /a/ \t/b/";
    EXPECT_EQ(RecentOutputFolder(0), "/a/");
    EXPECT_EQ(RecentOutputFolder(1), "/b/");
    EXPECT_EQ(RecentOutputFolder(2), "");
}

}  // namespace
}  // namespace vantor
