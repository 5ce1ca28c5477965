// The window module is only ever loaded from the executable's own folder:
// a folder that is unknown or relative would hand the name to the loader's
// search path, where anyone's library of that name could stand.
#include "platform/window_module.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

TEST(WindowModuleTest, LoadsNothingButFromAnAbsoluteFolderThatHoldsIt) {
    struct Case {
        const char* folder;
        const char* reason;  // part of the error
    };
    const Case cases[] = {
        {"", "own folder is not known"},
        {"relative/", "own folder is not known"},
        {"/nonexistent-folder-for-vantor/", "/nonexistent-folder-for-vantor/vantor-window.so"},
    };
    char name[] = "vantor";
    char* argv[] = {name, nullptr};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RunWindowModule(c.folder, WindowFace::Desktop, 1, argv, "", error))
            << c.folder;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.folder << ": " << error;
    }
}

}  // namespace
}  // namespace vantor
