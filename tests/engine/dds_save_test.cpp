// Saving the finished image: the file is DevIL's for the same image handed
// over as 32-bit BGRA rows (the pipeline's hand-over before the program
// wrote DDS files itself), whatever the bitmap's depth and row padding; a
// save that cannot be made says why and leaves nothing behind.
#include "engine/dds_save.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devil_reference.h"
#include "edit_images.h"
#include "engine/failure.h"
#include "platform/files.h"
#include "test_support.h"

namespace vantor {
namespace {

using test::Kind;
using test::MakeImage;
using test::TempDir;

bool Save(FIBITMAP* image, const std::string& temporary, const std::string& output) {
    const std::vector<MipLevel> chain =
        BuildMipChain(FreeImage_GetWidth(image), FreeImage_GetHeight(image));
    return SaveDdsReplacing(image, chain, temporary, output, {});
}

// Widths whose 24-bit rows FreeImage pads, bitmaps read in place and the
// depths that are widened on the way.
TEST(DdsSave, EveryDepthGivesDevilsFileForTheSameImage) {
    const struct {
        Kind kind;
        int width, height;
    } cases[] = {{Kind::Bits24, 7, 5}, {Kind::Bits24, 13, 9}, {Kind::Bits32, 7, 5},
                 {Kind::Bits32, 1, 1}, {Kind::Bits8, 11, 6},  {Kind::Bits4, 7, 5},
                 {Kind::Bits1, 9, 17}};
    TempDir out;
    for (const auto& c : cases) {
        FiImage image = MakeImage(c.kind, c.width, c.height);
        ASSERT_TRUE(image) << test::KindName(c.kind);
        const std::string devils = test::DevilDds(image.get());
        ASSERT_FALSE(devils.empty());
        ClearFailure();
        ASSERT_TRUE(Save(image.get(), out.file("t.dds"), out.file("a.dds")))
            << test::KindName(c.kind) << ": " << FailureReason();
        EXPECT_TRUE(test::ReadFile(out.file("a.dds")) == devils)
            << test::KindName(c.kind) << " " << c.width << " x " << c.height;
        EXPECT_EQ(ListFolder(out.path()), std::vector<std::string>{"a.dds"});
    }
}

TEST(DdsSave, AMissingFolderIsSaidAndNothingIsLeft) {
    TempDir out;
    FiImage image = MakeImage(Kind::Bits24, 7, 5);
    ClearFailure();
    EXPECT_FALSE(Save(image.get(), out.file("gone/t.dds"), out.file("gone/a.dds")));
    EXPECT_EQ(FailureReason(), "the output folder does not exist");
    EXPECT_TRUE(ListFolder(out.path()).empty());
}

}  // namespace
}  // namespace vantor
