// The window module's entry point (see platform/window_module.h).
#include "platform/window_module.h"
#include "ui/desktop.h"

#include <type_traits>

// Exported with C linkage and default visibility so the executable can find it by name. A null
// text becomes an empty argument, and a face number other than the three listed falls through the
// switch and does nothing.
extern "C" __attribute__((visibility("default"))) void VantorRunWindowFace(int face, int argc,
                                                                           char** argv,
                                                                           const char* text) {
    using namespace vantor;
    const std::string argument = text ? text : "";
    switch (static_cast<WindowFace>(face)) {
        case WindowFace::Desktop:
            RunDesktop(argc, argv, argument);
            break;
        case WindowFace::Screenshot:
            RunScreenshotMode(argc, argv, argument);
            break;
        case WindowFace::UninstallPage:
            RunUninstallPage(argc, argv);
            break;
    }
}

// The build stops if this signature drifts from WindowFaceEntry, the pointer type the executable
// calls through.
static_assert(std::is_same_v<decltype(&VantorRunWindowFace), vantor::WindowFaceEntry>,
              "the entry point has the type the executable calls it with");
