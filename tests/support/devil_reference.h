#pragma once
// DevIL's own DDS file for a picture: the road the program took before it
// wrote DDS files itself (the pixels as 32-bit BGRA rows bottom row first to
// ilTexImage, iluBuildMipmaps, ilSave with DevIL's default settings). Tests
// hold our writer's files against these bytes. DevIL keeps global state:
// call from one thread at a time.
#include <FreeImage.h>

#include <cstdint>
#include <string>

namespace vantor::test {

// The file DevIL writes for a FreeImage image, handed over as FreeImage's
// raw conversion to 32 bits gives it. Empty when DevIL failed.
std::string DevilDds(FIBITMAP* image);

// The file DevIL writes for BGRA pixels given top row first; with
// `mipmaps` off, the full image alone (one level).
std::string DevilDdsOfPixels(const uint8_t* bgraTopRowFirst, uint32_t width, uint32_t height,
                             bool mipmaps);

}  // namespace vantor::test
