/*
 * Produces the DDS bytes DevIL writes for a picture, for comparison in tests. SaveBottomUp loads
 * 32-bit BGRA rows, bottom row first, into a freshly generated DevIL image. It optionally builds
 * mipmaps, saves to a unique temporary file, reads the bytes back and deletes the file. DevilDds
 * gets its rows from FreeImage's raw conversion. DevilDdsOfPixels flips rows given top row first.
 * DevIL and ILU are initialised once, on first use.
 */
#include "devil_reference.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "test_support.h"

namespace vantor::test {
namespace {

void InitialiseOnce() {
    // The static local runs the lambda only once. IL_FILE_OVERWRITE is needed because mkstemp has
    // already created the file that ilSave writes to.
    static const bool done = [] {
        ilInit();
        iluInit();
        ilEnable(IL_FILE_OVERWRITE);
        return true;
    }();
    (void)done;
}

// One DevIL image name, bound while it lives.
class BoundImage {
public:
    // The newly generated name is bound as DevIL's current image, so the later il calls act on it.
    // Copying is deleted because a copy would delete the same name twice.
    BoundImage() {
        ilGenImages(1, &mName);
        ilBindImage(mName);
    }
    ~BoundImage() { ilDeleteImages(1, &mName); }
    BoundImage(const BoundImage&) = delete;
    BoundImage& operator=(const BoundImage&) = delete;

private:
    ILuint mName = 0;
};

std::string SaveBottomUp(const uint8_t* bgraBottomRowFirst, uint32_t width, uint32_t height,
                         bool mipmaps) {
    InitialiseOnce();
    BoundImage image;
    if (!ilTexImage(width, height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE,
                    const_cast<uint8_t*>(bgraBottomRowFirst)))
        return {};
    if (mipmaps && !iluBuildMipmaps()) return {};
    // mkstemp replaces the XXXXXX with a unique name and creates the file. Its descriptor is
    // closed at once because ilSave writes by path.
    char path[] = "/tmp/vantor-devil-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    ::close(fd);
    const bool saved = ilSave(IL_DDS, path);
    // A failed save gives an empty string, and the file is unlinked in both cases.
    std::string bytes = saved ? ReadFile(path) : std::string();
    ::unlink(path);
    return bytes;
}

}  // namespace

std::string DevilDds(FIBITMAP* image) {
    if (!image) return {};
    const uint32_t width = FreeImage_GetWidth(image);
    const uint32_t height = FreeImage_GetHeight(image);
    // size_t{width} widens before multiplying, so width * height * 4 cannot overflow 32 bits.
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    FreeImage_ConvertToRawBits(pixels.data(), image, static_cast<int>(width * 4), 32,
                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    return SaveBottomUp(pixels.data(), width, height, true);
}

std::string DevilDdsOfPixels(const uint8_t* bgraTopRowFirst, uint32_t width, uint32_t height,
                             bool mipmaps) {
    const size_t pitch = size_t{width} * 4;
    std::vector<uint8_t> bottomUp(pitch * height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(bottomUp.data() + pitch * y, bgraTopRowFirst + pitch * (height - 1 - y), pitch);
    return SaveBottomUp(bottomUp.data(), width, height, mipmaps);
}

}  // namespace vantor::test
