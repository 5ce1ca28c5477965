#pragma once
// The window face's entry points, dispatched by main after the command-line
// run. Each runs on the main thread, creates the QApplication it needs and
// returns when its window closes; main then runs the exit sequence.
#include <string>

namespace vantor {

class MainWindow;

// Start-up of the window face, the event loop and the window shutdown
// (config.ini saved). `input` goes into the input field when not empty.
void RunDesktop(int argc, char** argv, const std::string& input);
// "-T": the two pictures of the main window into `folder` (ProgramFolder
// when empty); does nothing when the folder does not exist. Saves nothing.
void RunScreenshotMode(int argc, char** argv, const std::string& folder);
// The application's name, desktop entry and icon, as every window face
// sets them after making its QApplication.
void SetApplicationIdentity();
// After the event loop: the window's place into the settings (maximised and
// minimised rules), the recent folders emptied when not kept, config.ini saved.
void WindowShutdown(const MainWindow& window);
// "-U": the uninstall page. Saves nothing.
void RunUninstallPage(int argc, char** argv);

}  // namespace vantor
