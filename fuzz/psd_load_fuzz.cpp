// libFuzzer target: any bytes through the loader the pipeline uses, the PSD
// check and then FreeImage's decoder on whatever the check lets through.
#include <cstdint>
#include <string>

#include "engine/psd_source.h"
#include "formats/psd_check.h"
#include "memory_file.h"

namespace {
// Documents that decode to more than this are left out: the fuzzer's memory
// limit would stop the run on a legitimately large picture, and the bound on
// decoded size has its own tests.
constexpr uint64_t kDecodedLimit = 64ull << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = vantor::fuzz::MemoryFile(data, size);
    if (!vantor::CheckPsdFile(path, nullptr, nullptr, kDecodedLimit)) return 0;
    vantor::FiImage image = vantor::LoadPsd(path);
    return 0;
}
