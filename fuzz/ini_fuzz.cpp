// libFuzzer target: any bytes as each INI file the program reads, through
// the real loaders: a command-line profile, a language file and config.ini.
#include <cstdint>
#include <string>

#include "cli/options.h"
#include "core/config.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = vantor::fuzz::MemoryFile(data, size);
    vantor::ResetStateForTests();
    vantor::ResetSettings(true);
    (void)vantor::ReadCommandLineProfile(path);
    (void)vantor::LoadStringTable(path);
    (void)vantor::LookupText("General", "Preparing");
    vantor::Settings().ConfigPath = path;
    vantor::LoadConfig();
    return 0;
}
