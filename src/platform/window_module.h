#pragma once
// The window face lives in a module of its own beside the executable and is
// loaded only when a window is asked for. Console runs then never map Qt and
// what it pulls in, which cost every start a dozen milliseconds and a dozen
// megabytes. The module takes the executable's own state (settings, strings,
// conversion state), whose symbols the executable exports.
// Main thread only.
#include <string>

namespace vantor {

enum class WindowFace { Desktop = 1, Screenshot = 2, UninstallPage = 3 };

// The module's one entry point, looked up by name. `text` is the input file
// for the desktop, the folder for screenshots, and unused otherwise.
using WindowFaceEntry = void (*)(int face, int argc, char** argv, const char* text);
inline constexpr const char* kWindowFaceEntryName = "VantorRunWindowFace";
inline constexpr const char* kWindowModuleName = "vantor-window.so";

// Loads the module from `folder` (with a trailing "/") and runs the face,
// which returns when its window closes. False, with the loader's reason in
// `error`, when the module cannot be loaded; nothing has run then.
[[nodiscard]] bool RunWindowModule(const std::string& folder, WindowFace face, int argc,
                                   char** argv, const std::string& text, std::string& error);

}  // namespace vantor
