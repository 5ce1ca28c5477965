#pragma once
// A DDS texture file: DXT1 with the full mipmap chain (mip_chain.h), the
// header and the levels laid out as DevIL 1.7.8 wrote them, blocks as
// dxt1_block.h encodes them. Blocks past the right or bottom edge of a level
// are filled as DevIL filled them: a pixel past the right edge repeats the
// block's first pixel of that row, and a row past the bottom is the block's
// first pixel of the level's last row, four times.
//
// The file is written front to back in large pieces; the blocks of a piece
// may be encoded on several threads, and the bytes are the same whatever
// their number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "formats/mip_chain.h"

namespace vantor {

// The picture to write, read in place: rows of blue, green, red (3 bytes a
// pixel, opaque) or blue, green, red, alpha (4 bytes).
struct DdsPixels {
    const uint8_t* topRow = nullptr;  // first byte of the top row
    ptrdiff_t rowStride = 0;  // from one row to the one below; negative when stored bottom up
    uint32_t width = 0;
    uint32_t height = 0;
    int bytesPerPixel = 4;  // 3 or 4
};

// Where the file's bytes go, in order. False stops the writing.
class DdsOutput {
public:
    [[nodiscard]] virtual bool Put(const uint8_t* data, size_t size) = 0;

protected:
    ~DdsOutput() = default;
};

// Reported on the calling thread after each piece is put.
struct DdsProgress {
    uint64_t blocksDone = 0;
    uint64_t blocksTotal = 0;
    // A level has just been put whole and another follows: nothing is under
    // way, so the caller may hold here as long as it likes.
    bool betweenLevels = false;
};

struct DdsWriteOptions {
    unsigned threads = 1;                              // at most this many; small pieces use fewer
    std::function<void(const DdsProgress&)> progress;  // may be empty
};

constexpr size_t kDdsHeaderBytes = 128;

// The header of a DXT1 file with `levels` levels (1 for no mipmaps).
std::array<uint8_t, kDdsHeaderBytes> DdsHeader(uint32_t width, uint32_t height, uint32_t levels);

// Blocks in the chain, all levels together.
uint64_t DdsBlockCount(const std::vector<MipLevel>& chain);

// Writes the header and every level of `chain` (built for the picture's
// size) to `output`. False when the chain does not fit the picture, when no
// room for a piece could be had, or as soon as output.Put fails.
[[nodiscard]] bool WriteDds(const DdsPixels& pixels, const std::vector<MipLevel>& chain,
                            DdsOutput& output, const DdsWriteOptions& options);

}  // namespace vantor
