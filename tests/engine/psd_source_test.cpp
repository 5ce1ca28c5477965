#include "engine/psd_source.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/psd_check.h"
#include "platform/files.h"
#include "test_support.h"

namespace vantor {
namespace {

// Every file kept in tests/data/psd once crashed the check or the decoder
// (most were found by the fuzz targets). Each goes through the check and the
// loader the pipeline uses; under the sanitizer build any overrun shows. A
// file the check refuses never reaches the decoder.
TEST(PsdSourceTest, EveryRegressionFileLoadsOrIsRefusedCleanly) {
    const std::string folder = test::TestDataPath("psd/");
    const std::vector<std::string> names = ListFolder(folder);
    ASSERT_GE(names.size(), 2u) << "regression files missing in " << folder;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = folder + name;
        std::string reason;
        const bool passed = CheckPsdFile(path, nullptr, &reason);
        const FiImage image = LoadPsd(path);
        if (!passed) {
            EXPECT_FALSE(image);
            EXPECT_FALSE(reason.empty());
        }
    }
}

}  // namespace
}  // namespace vantor
