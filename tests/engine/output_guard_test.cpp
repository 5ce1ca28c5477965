// What stops an output path before anything is written: the same file as an
// earlier input of the run, and the subfolders a tree's files keep.
#include "engine/output_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/state.h"
#include "engine/failure.h"
#include "engine/run_outputs.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::TempDir;
using test::WriteFile;

// Clears the recorded outputs of the run and any failure reason, so each test starts as a new run.
class OutputGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings(true);
        ResetStateForTests();
        ForgetRunOutputs();
        ClearFailure();
    }
    TempDir out;
};

// The hard link is refused too, so the guard recognises the same file by something beyond how its
// path is spelled. The reason names the path as it was given and the input that wrote it.
TEST_F(OutputGuardTest, AnOutputWrittenEarlierInTheRunIsNotReplaced) {
    const std::string first = out.file("brick.dds");
    WriteFile(first, "DDS ");
    RememberRunOutput(first, "/in/a/brick.psd");
    std::filesystem::create_symlink(first, out.file("link.dds"));
    std::filesystem::create_hard_link(first, out.file("hard.dds"));

    // The same path spelled alike or otherwise, and the same file by another name.
    for (const std::string& path : {first, out.path() + "./brick.dds", out.path() + "/brick.dds",
                                    out.file("link.dds"), out.file("hard.dds")}) {
        // Cleared on each pass so that the reason checked belongs to this call alone.
        ClearFailure();
        EXPECT_FALSE(OutputPathAllowed("/in/b/brick.psd", out.path(), path)) << path;
        EXPECT_EQ(FailureReason(),
                  "would replace " + path + ", written from /in/a/brick.psd in this run");
    }
    ClearFailure();
    EXPECT_TRUE(OutputPathAllowed("/in/b/brick.psd", out.path(), out.file("other.dds")));
    // A file already on disk but not recorded in this run is allowed and leaves the reason empty.
    WriteFile(out.file("old.dds"), "from an earlier run");  // replaced as ever
    EXPECT_TRUE(OutputPathAllowed("/in/b/brick.psd", out.path(), out.file("old.dds")));
    EXPECT_EQ(FailureReason(), "");

    ForgetRunOutputs();  // a new run starts afresh
    EXPECT_TRUE(OutputPathAllowed("/in/b/brick.psd", out.path(), first));
}

// The subfolder is made under `OutputFolder`, which ends with "/", only when `KeepSubfolders` is
// 1. With it 0 the call succeeds without making anything. Making a folder that already exists also
// succeeds.
TEST_F(OutputGuardTest, MakesTheSubfolderBelowTheOutputFolderWhenKept) {
    State().OutputFolder = out.path();
    State().RelativeSubfolder = "walls/deep/";
    Settings().KeepSubfolders = 0;
    EXPECT_TRUE(MakeOutputSubfolder());
    EXPECT_FALSE(std::filesystem::exists(out.file("walls")));

    Settings().KeepSubfolders = 1;
    EXPECT_TRUE(MakeOutputSubfolder());
    EXPECT_TRUE(std::filesystem::is_directory(out.file("walls/deep")));
    EXPECT_TRUE(MakeOutputSubfolder());  // already there

    State().RelativeSubfolder = "roof/tiles/";
    WriteFile(out.file("roof"), "a file where the folder goes");
    // The failure carries the path it tried and the system's error text.
    EXPECT_FALSE(MakeOutputSubfolder());
    EXPECT_EQ(FailureReason(),
              "cannot make the output folder " + out.path() + "roof/tiles/: Not a directory");

    ClearFailure();
    // A subfolder that climbs with ".." is refused before anything is made.
    State().RelativeSubfolder = "../up/";
    EXPECT_FALSE(MakeOutputSubfolder());
    EXPECT_EQ(FailureReason(), "the subfolder leaves the output folder");
}

}  // namespace
}  // namespace vantor
