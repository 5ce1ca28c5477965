#pragma once
// JPEG encoding with libjpeg, for the screenshot pictures.
#include <cstdint>
#include <string>

namespace vantor {

// Encodes top-down rows of 8-bit RGB (`stride` bytes apart) at `quality`
// (1-100) and writes the file atomically. False when anything fails; an
// existing file is then left as it was.
[[nodiscard]] bool WriteJpeg(const std::string& path, int width, int height, const uint8_t* rgb,
                             int stride, int quality);

}  // namespace vantor
