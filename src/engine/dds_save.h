#pragma once
// Saving the finished image as a DDS texture with its mipmap chain, through
// our checked writer (output_file.h): every write and the flush to the disk
// are checked, and the file gets its name only once it is whole.
#include <FreeImage.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/dds_file.h"
#include "formats/mip_chain.h"

namespace vantor {

// The image as the DDS writer reads it, in place: 24-bit bitmaps as blue,
// green, red rows, 32-bit ones with their alpha. Any other image is widened
// to 32 bits into `spare`, as FreeImage's raw conversion widens it. An empty
// view (no rows) when there is no image or no room for the widening.
DdsPixels DdsPixelsOf(FIBITMAP* image, std::vector<uint8_t>& spare);

// Writes the image with `chain` (built for its size) under temporaryPath's
// name and renames it over outputPath. `progress` hears of each piece
// written, on this thread. False, with the reason noted (see failure.h),
// leaves outputPath as it was and no file at temporaryPath.
[[nodiscard]] bool SaveDdsReplacing(FIBITMAP* image, const std::vector<MipLevel>& chain,
                                    const std::string& temporaryPath, const std::string& outputPath,
                                    const std::function<void(const DdsProgress&)>& progress);

// The reason, in a few words, that a write failed with this errno.
std::string WriteFailureReason(int error);

// Threads the encoder may use: one per processor, or the number in the
// environment variable VANTOR_THREADS when it holds one from 1 to 256 (for
// measuring one thread against all).
unsigned EncodeThreads();

}  // namespace vantor
