// The pipeline's library calls and nothing else: FreeImage load, the optional
// 50% rescale, the standard type for grey images, the tone map for more than
// 32 bits, the 32-bit output depth, raw BGRA bits, DevIL image, mipmaps, DDS
// save. bench/run.py times vantor against this to see what our own code
// costs, or saves.
#include <FreeImage.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Replaces *image by next (when there is one) and frees the old one.
bool Replace(FIBITMAP** image, FIBITMAP* next) {
    if (!next) return false;
    if (next != *image) FreeImage_Unload(*image);
    *image = next;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool half = argc == 4 && std::strcmp(argv[3], "--half") == 0;
    if (argc != 3 && !half) {
        std::fprintf(stderr, "usage: %s in.psd out.dds [--half]\n", argv[0]);
        return 2;
    }
    ilInit();
    iluInit();
    FIBITMAP* image = FreeImage_Load(FIF_PSD, argv[1], 0);
    if (!image) return 1;
    if (half && !Replace(&image, FreeImage_Rescale(image, FreeImage_GetWidth(image) / 2,
                                                   FreeImage_GetHeight(image) / 2, FILTER_BICUBIC)))
        return 1;
    const FREE_IMAGE_COLOR_TYPE type = FreeImage_GetColorType(image);
    if ((type == FIC_MINISWHITE || type == FIC_MINISBLACK) &&
        !Replace(&image, FreeImage_ConvertToStandardType(image, TRUE)))
        return 1;
    if (FreeImage_GetBPP(image) > 32 && !Replace(&image, FreeImage_TmoDrago03(image, 1.0, 0.0)))
        return 1;
    // The output depth for DDS is 32 bits, as in the pipeline.
    if (FreeImage_GetBPP(image) != 32 && !Replace(&image, FreeImage_ConvertTo32Bits(image)))
        return 1;
    const unsigned width = FreeImage_GetWidth(image);
    const unsigned height = FreeImage_GetHeight(image);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    FreeImage_ConvertToRawBits(pixels.data(), image, static_cast<int>(width * 4), 32,
                               FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    FreeImage_Unload(image);
    ilEnable(IL_FILE_OVERWRITE);
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    ilTexImage(width, height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t>().swap(pixels);
    iluBuildMipmaps();
    const bool ok = ilSave(IL_DDS, argv[2]);
    ilDeleteImages(1, &name);
    return ok ? 0 : 1;
}
