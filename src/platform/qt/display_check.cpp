#include "platform/qt/display_check.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace vantor {
namespace {

std::string Environment(const char* name) {
    const char* text = std::getenv(name);
    return text ? text : "";
}

// The connection Qt's X platform would make, made and closed.
bool XServerLetsUsIn(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool usable = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return usable;
}

}  // namespace

DisplayState CheckDisplay(std::string& display) {
    display = Environment("DISPLAY");
    const std::string platform = Environment("QT_QPA_PLATFORM");
    // Another platform chosen by name, or a Wayland session, is Qt's to try.
    if (!platform.empty() && platform.rfind("xcb", 0) != 0) return DisplayState::Usable;
    if (platform.empty() && !Environment("WAYLAND_DISPLAY").empty()) return DisplayState::Usable;
    if (display.empty()) return DisplayState::Missing;
    if (display[0] == ':') {
        const std::string number = display.substr(1, display.find('.') - 1);
        if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0) return DisplayState::Missing;
    }
    return XServerLetsUsIn(display) ? DisplayState::Usable : DisplayState::Unreachable;
}

}  // namespace vantor
