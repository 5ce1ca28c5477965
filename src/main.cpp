// Program entry: shared state, image libraries, the single-instance lock,
// then the console face or one of the window faces. The exit code is 0 on
// every path.
#include <IL/il.h>
#include <IL/ilu.h>

#include <string>
#include <vector>

#include "cli/run.h"
#include "core/product.h"
#include "core/state.h"
#include "core/strings.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "ui/desktop.h"

int main(int argc, char** argv) {
    using namespace vantor;
    LoadStringTable("");
    ilInit();
    iluInit();
    if (!ClaimInstanceLock(ProductTitle())) ExitSequence();  // another instance runs
    State().ProgramFolder = ExecutableFolder();

    std::vector<std::string> parameters(argv + 1, argv + argc);
    const NextFace next = RunCommandLine(parameters);
    switch (next.kind) {
        case NextFace::Window:
            RunDesktop(argc, argv, next.windowInput);
            break;
        case NextFace::Screenshot:
            RunScreenshotMode(argc, argv, next.folder);
            break;
        case NextFace::UninstallPage:
            RunUninstallPage(argc, argv);
            break;
        case NextFace::Exit:
            break;
    }
    ExitSequence();
}
