// Program entry: shared state, the single-instance lock,
// then the console face or one of the window faces. The exit code is 0 on
// every path.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/run.h"
#include "core/product.h"
#include "core/state.h"
#include "core/strings.h"
#include "platform/files.h"
#include "platform/handoff.h"
#include "platform/instance_lock.h"
#include "platform/window_module.h"

namespace {

void RunWindowFace(vantor::WindowFace face, int argc, char** argv, const std::string& text) {
    std::string error;
    if (!vantor::RunWindowModule(vantor::ExecutableFolder(), face, argc, argv, text, error))
        std::fprintf(stderr, "vantor: the window cannot be shown: %s\n", error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantor;
    LoadStringTable("");
    std::vector<std::string> parameters(argv + 1, argv + argc);
    if (!ClaimInstanceLock(ProductTitle())) {  // another instance runs
        SayAnotherInstanceRuns(parameters);
        // "Open with": the running window takes the file instead of losing it.
        (void)HandOpenWithToRunningWindow(ProductTitle(), parameters);
        ExitSequence();
    }
    State().ProgramFolder = ExecutableFolder();

    const NextFace next = RunCommandLine(parameters);
    switch (next.kind) {
        case NextFace::Window:
            RunWindowFace(WindowFace::Desktop, argc, argv, next.windowInput);
            break;
        case NextFace::Screenshot:
            RunWindowFace(WindowFace::Screenshot, argc, argv, next.folder);
            break;
        case NextFace::UninstallPage:
            RunWindowFace(WindowFace::UninstallPage, argc, argv, "");
            break;
        case NextFace::Exit:
            break;
    }
    ExitSequence();
}
