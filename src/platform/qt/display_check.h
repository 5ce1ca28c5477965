#pragma once
// Whether the window face can open a window at all. Qt ends the process
// (abort, core file) when the platform it picks cannot start: no display, a
// local X server that is gone, a remote one that does not answer, or one
// that refuses us (as under sudo without the user's X authority). Asked
// first, each of these becomes one line on stderr instead.
// Main thread, before the QApplication exists.
#include <string>

namespace vantor {

enum class DisplayState {
    Usable,       // Qt may go ahead (or chooses a platform we do not check)
    Missing,      // no display named, or a local X server whose socket is gone
    Unreachable,  // an X server named in DISPLAY that did not let us in
};

// `display` receives DISPLAY's value for the message.
DisplayState CheckDisplay(std::string& display);

}  // namespace vantor
