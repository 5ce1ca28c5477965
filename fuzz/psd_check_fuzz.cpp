// libFuzzer target: any bytes through the PSD header check alone.
#include <cstdint>
#include <string>

#include "formats/psd_check.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantor::PsdHeader header;
    std::string reason;
    (void)vantor::CheckPsdFile(vantor::fuzz::MemoryFile(data, size), &header, &reason);
    return 0;
}
