#include "platform/window_module.h"

#include <dlfcn.h>

namespace vantor {

bool RunWindowModule(const std::string& folder, WindowFace face, int argc, char** argv,
                     const std::string& text, std::string& error) {
    // Only ever the module beside the executable, never one found on a
    // search path.
    if (folder.empty() || folder[0] != '/') {
        error = "the program's own folder is not known";
        return false;
    }
    const std::string path = folder + kWindowModuleName;
    // Never closed: Qt's own threads and exit handlers outlive the call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        error = reason ? reason : path + ": cannot be loaded";
        return false;
    }
    auto entry = reinterpret_cast<WindowFaceEntry>(dlsym(module, kWindowFaceEntryName));
    if (!entry) {
        error = path + ": no " + kWindowFaceEntryName;
        return false;
    }
    entry(static_cast<int>(face), argc, argv, text.c_str());
    return true;
}

}  // namespace vantor
