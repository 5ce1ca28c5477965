#pragma once
// The console face. Examines the parameters (program name excluded), does
// the console work they ask for, and tells the caller what runs next.
#include <string>
#include <vector>

namespace vantor {

// What runs after the command-line run: nothing more (the process ends),
// the window, the uninstall page, or the screenshot mode into `folder`.
struct NextFace {
    enum Kind { Exit, Window, UninstallPage, Screenshot } kind = Exit;
    std::string folder;       // Screenshot: the folder named after "-T"
    std::string windowInput;  // Window: a file to put in the input field
};

// Window: no parameters, parameters that name no input and hold no error,
// or a single parameter naming an existing file ("Open with" from a file
// manager), which becomes windowInput.
[[nodiscard]] NextFace RunCommandLine(const std::vector<std::string>& parameters);

// A second instance ends at once. When its parameters ask for a conversion
// it says so in one line on standard error, so a script can tell that
// nothing was converted; standard output and the exit code stay as they are.
void SayAnotherInstanceRuns(const std::vector<std::string>& parameters);

}  // namespace vantor
