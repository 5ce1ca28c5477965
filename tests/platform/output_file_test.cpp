// The output writer: nothing appears under any name until the file is whole,
// a link planted at the temporary name is never written through, and every
// failure leaves the folder as it was.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace vantor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Collects only the file names (not full paths) of a folder's direct entries and sorts them, so
// the tests can compare against a fixed list whatever order the directory iterator yields.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
using Names_ = std::vector<std::string>;

TEST(OutputFileTest, NamesTheFileOnlyWhenWholeThenReplacesTheOld) {
    TempDir dir;
    WriteFile(dir.file("out.dds"), "old");
    // 3 << 20 is 3,145,728 bytes of 'x', written in a single Write call.
    const std::string bytes(3 << 20, 'x');  // more than one buffer
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(dir.file("vantortmp.dds")));
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
        // Between Write and Commit the folder must still list only the old file, so the name
        // passed to Open must not show up as an entry while data is going in.
        EXPECT_EQ(Names(dir.path()), Names_{"out.dds"}) << "a name before the file is whole";
        ASSERT_TRUE(file.Commit(dir.file("out.dds")));
        // After a successful Commit, Error() reads 0; the failure tests below read errno values
        // such as ENOENT and EEXIST from the same accessor.
        EXPECT_EQ(file.Error(), 0);
    }
    // The committed file replaces the old three bytes with the whole 3 MiB, and no temporary entry
    // is left beside it.
    EXPECT_EQ(ReadFile(dir.file("out.dds")), bytes);
    EXPECT_EQ(Names(dir.path()), Names_{"out.dds"});
}

TEST(OutputFileTest, AFileNotCommittedLeavesNothing) {
    TempDir dir;
    WriteFile(dir.file("out.dds"), "old");
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(dir.file("vantortmp.dds")));
        ASSERT_TRUE(file.Write("new", 3));
    }
    EXPECT_EQ(ReadFile(dir.file("out.dds")), "old");
    EXPECT_EQ(Names(dir.path()), Names_{"out.dds"});
}

TEST(OutputFileTest, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    TempDir dir;
    WriteFile(dir.file("victim"), "precious");
    ASSERT_EQ(symlink(dir.file("victim").c_str(), dir.file("vantortmp.dds").c_str()), 0);
    {
        OutputFile file;
        // Open may refuse the planted link outright. Only when it succeeds are Write and Commit
        // checked, and then Commit must fail with EEXIST.
        if (file.Open(dir.file("vantortmp.dds"))) {
            ASSERT_TRUE(file.Write("new", 3));
            EXPECT_FALSE(file.Commit(dir.file("out.dds")));
            EXPECT_EQ(file.Error(), EEXIST);
        }
    }
    EXPECT_EQ(ReadFile(dir.file("victim")), "precious");
    // Either way the link's target keeps its bytes and the link itself is left in place, because
    // the writer removes nothing it did not create.
    EXPECT_EQ(Names(dir.path()), (Names_{"vantortmp.dds", "victim"}));  // the link is not ours
}

TEST(OutputFileTest, FailuresKeepTheFolderAsItWas) {
    TempDir dir;
    OutputFile missing;
    EXPECT_FALSE(missing.Open(dir.file("no/such/folder/vantortmp.dds")));
    // Open fails when the parent folders do not exist, and Error() carries ENOENT.
    EXPECT_EQ(missing.Error(), ENOENT);

    // A directory at the target name makes the final naming step fail. The test requires only a
    // nonzero error, not a particular code.
    std::filesystem::create_directory(dir.file("out.dds"));  // a folder at the output path
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(dir.file("vantortmp.dds")));
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_FALSE(file.Commit(dir.file("out.dds")));
        EXPECT_NE(file.Error(), 0);
    }
    // After the failed Commit the folder holds only the blocking directory, so no temporary entry
    // was left behind.
    EXPECT_EQ(Names(dir.path()), Names_{"out.dds"});
}

}  // namespace
}  // namespace vantor
