/*
 * Turns a FreeImage bitmap into the row view the DDS writer reads, and streams the file through an
 * OutputFile that gets its final name only from Commit. At each failure point the file's errno is
 * mapped to a short reason through WriteFailureReason and noted with NoteFailure. The encoder's
 * thread count comes from EncodeThreads.
 */
#include "engine/dds_save.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "engine/failure.h"
#include "platform/output_file.h"
#include "platform/parallel.h"

namespace vantor {
namespace {

static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2 && FI_RGBA_ALPHA == 3,
              "FreeImage keeps its pixels in blue, green, red, alpha order here");

// Adapts the writer's byte sink to OutputFile. It keeps a reference, so the file must outlive it.
class FileOutput final : public DdsOutput {
public:
    explicit FileOutput(OutputFile& file) : mFile(file) {}
    bool Put(const uint8_t* data, size_t size) override { return mFile.Write(data, size); }

private:
    OutputFile& mFile;
};

bool IsBitmapOf(FIBITMAP* image, unsigned bpp) {
    return FreeImage_GetImageType(image) == FIT_BITMAP && FreeImage_GetBPP(image) == bpp;
}

}  // namespace

DdsPixels DdsPixelsOf(FIBITMAP* image, std::vector<uint8_t>& spare) {
    DdsPixels pixels;
    if (!image || !FreeImage_HasPixels(image)) return pixels;
    const unsigned width = FreeImage_GetWidth(image);
    const unsigned height = FreeImage_GetHeight(image);
    if (width == 0 || height == 0) return pixels;
    pixels.width = width;
    pixels.height = height;
    // FreeImage keeps rows bottom row first.
    if (IsBitmapOf(image, 24) || IsBitmapOf(image, 32)) {
        pixels.bytesPerPixel = static_cast<int>(FreeImage_GetBPP(image) / 8);
        // Starting at the last scanline with a negative stride walks FreeImage's bottom-up storage
        // top row first. The view points into the bitmap, so the bitmap must outlive it.
        pixels.topRow = FreeImage_GetScanLine(image, static_cast<int>(height - 1));
        pixels.rowStride = -static_cast<ptrdiff_t>(FreeImage_GetPitch(image));
        return pixels;
    }
    const uint64_t pitch = uint64_t{width} * 4;
    // ConvertToRawBits takes the pitch as an int. Returning {} rather than pixels also drops the
    // width and height set above.
    if (pitch > static_cast<uint64_t>(std::numeric_limits<int>::max())) return {};
    try {
        spare.assign(pitch * height, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    FreeImage_ConvertToRawBits(spare.data(), image, static_cast<int>(pitch), 32, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    pixels.bytesPerPixel = 4;
    // With top-down FALSE the raw rows come bottom first, as in the bitmap. For 1000 by 500
    // pixels, pitch is 4000, spare holds 2,000,000 bytes, and topRow starts 4000 × 499 bytes in.
    pixels.topRow = spare.data() + pitch * (height - 1);
    pixels.rowStride = -static_cast<ptrdiff_t>(pitch);
    return pixels;
}

std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EFBIG:
            return "output larger than the file size limit allows";
        case EACCES:
        case EPERM:
        case EROFS:
            return "cannot write the output folder";
        case ENOENT:
        case ENOTDIR:
            return "the output folder does not exist";
        case EISDIR:
            return "a folder stands at the output path";
        default:
            return std::string("cannot write the output: ") + std::strerror(error);
    }
}

bool SaveDdsReplacing(FIBITMAP* image, const std::vector<MipLevel>& chain,
                      const std::string& temporaryPath, const std::string& outputPath,
                      const std::function<void(const DdsProgress&)>& progress) {
    // Declared before pixels, which may point into it, so it lives until WriteDds returns.
    std::vector<uint8_t> spare;
    const DdsPixels pixels = DdsPixelsOf(image, spare);
    OutputFile file;
    if (!file.Open(temporaryPath)) {
        NoteFailure(WriteFailureReason(file.Error()));
        return false;
    }
    FileOutput output(file);
    DdsWriteOptions options;
    options.threads = EncodeThreads();
    options.progress = progress;
    const bool encoded = pixels.topRow && WriteDds(pixels, chain, output, options);
    // The file error is checked first so that an errno gives the specific reason. An empty pixel
    // view also ends here, reported as an encoder failure.
    if (file.Error() != 0 || !encoded) {
        NoteFailure(file.Error() != 0 ? WriteFailureReason(file.Error())
                                      : "the DDS encoder failed");
        return false;
    }
    if (!file.Commit(outputPath)) {
        NoteFailure(WriteFailureReason(file.Error()));
        return false;
    }
    return true;
}

unsigned EncodeThreads() {
    if (const char* text = std::getenv("VANTOR_THREADS"); text && *text) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        // Only a whole number from 1 to 256 counts: "8" gives 8, while "8x", "0" or "300" fall
        // back to the processor count.
        if (*end == '\0' && n >= 1 && n <= 256) return static_cast<unsigned>(n);
    }
    return ProcessorCount();
}

}  // namespace vantor
