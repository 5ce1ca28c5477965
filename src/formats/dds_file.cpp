/*
 * Writes a DXT1-compressed DDS file with a chain of mip levels. WriteDds checks the chain against
 * the pixels, writes the header from DdsHeader, then encodes each level top to bottom in pieces
 * made of whole block rows. Each piece's rows are split among threads through RunParts, and the
 * piece is passed to output in file order. Each MipLevel names the source column and row for every
 * one of its pixels, and LevelView turns those into byte offsets and row pointers, so the encoder
 * reads straight from the full image.
 */
#include "formats/dds_file.h"

#include <algorithm>
#include <memory>
#include <new>

#include "formats/dxt1_block.h"
#include "platform/parallel.h"

namespace vantor {
namespace {

// Header flags, as DevIL set them for a DXT1 file.
constexpr uint32_t kHeaderSize = 124;
// Marks the caps, height, width and pixel format fields as present.
constexpr uint32_t kFlagsCapsHeightWidthPixelFormat = 0x1 | 0x2 | 0x4 | 0x1000;
constexpr uint32_t kFlagMipmapCount = 0x20000;
constexpr uint32_t kFlagLinearSize = 0x80000;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kPixelFormatFourCc = 0x4;
// The four characters DXT1 packed little-endian, in the order the file stores them.
constexpr uint32_t kFourCcDxt1 = 'D' | ('X' << 8) | ('T' << 16) | ('1' << 24);
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsComplexMipmap = 0x8 | 0x400000;

// A piece of the file encoded in one go: large enough that threads and
// writes cost little per block, small enough to stay out of the way.
constexpr size_t kPieceBytes = size_t{4} << 20;
// A thread is worth starting for this many blocks (about a millisecond).
constexpr uint64_t kBlocksPerThread = 8192;

// Stores least significant byte first, whatever the host byte order.
void PutLittle32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

// Number of 4-pixel blocks needed to cover a side, rounded up: 10 gives 3 and 4 gives 1.
uint32_t BlocksAcross(uint32_t side) {
    return (side + 3) / 4;
}

// One level as the encoder reads it: for each column the byte offset of
// the full image's pixel, for each row a pointer to the full image's row.
struct LevelView {
    uint32_t width = 0;
    uint32_t height = 0;
    // Already multiplied by bytesPerPixel, so a column's offset adds straight onto a row pointer.
    std::vector<size_t> columnOffsets;
    std::vector<const uint8_t*> rowStarts;
};

LevelView ViewOf(const DdsPixels& pixels, const MipLevel& level) {
    LevelView view;
    view.width = level.width;
    view.height = level.height;
    view.columnOffsets.resize(level.width);
    for (uint32_t x = 0; x < level.width; ++x)
        view.columnOffsets[x] = static_cast<size_t>(level.columns[x]) * pixels.bytesPerPixel;
    view.rowStarts.resize(level.height);
    for (uint32_t y = 0; y < level.height; ++y)
        view.rowStarts[y] =
            pixels.topRow + pixels.rowStride * static_cast<ptrdiff_t>(level.rows[y]);
    return view;
}

template <int Bytes>
void Take(const uint8_t* pixel, Dxt1Pixels& block, int i) {
    block.blue[i] = pixel[0];
    block.green[i] = pixel[1];
    block.red[i] = pixel[2];
    block.alpha[i] = Bytes == 4 ? pixel[3] : 255;
}

// Encodes the block rows [first, last) of a level into `out`.
template <int Bytes>
void EncodeRows(const LevelView& view, uint32_t first, uint32_t last, uint8_t* out) {
    // Blocks are written row-major, each block row spanning the whole level, so out advances one
    // block per bx.
    const uint32_t across = BlocksAcross(view.width);
    Dxt1Pixels block;
    for (uint32_t by = first; by < last; ++by) {
        const uint32_t top = by * 4;
        for (uint32_t bx = 0; bx < across; ++bx, out += kDxt1BlockBytes) {
            const uint32_t left = bx * 4;
            const size_t firstColumn = view.columnOffsets[left];
            for (uint32_t y = 0; y < 4; ++y) {
                const int i = static_cast<int>(y * 4);
                // Rows below the level's last row take the last row's pixel at the block's first
                // column. For height 6, block row 1 reads rows 4 and 5, then repeats that one
                // pixel for rows 6 and 7.
                if (top + y >= view.height) {
                    const uint8_t* p = view.rowStarts[view.height - 1] + firstColumn;
                    for (int x = 0; x < 4; ++x) Take<Bytes>(p, block, i + x);
                    continue;
                }
                const uint8_t* row = view.rowStarts[top + y];
                if (left + 4 <= view.width) {
                    for (int x = 0; x < 4; ++x)
                        Take<Bytes>(row + view.columnOffsets[left + x], block, i + x);
                    continue;
                }
                // A block overhanging the right edge repeats its first column: for width 6, block
                // column 1 reads columns 4 and 5, then column 4 twice.
                for (uint32_t x = 0; x < 4; ++x) {
                    const size_t offset =
                        left + x < view.width ? view.columnOffsets[left + x] : firstColumn;
                    Take<Bytes>(row + offset, block, i + static_cast<int>(x));
                }
            }
            EncodeDxt1Block(block, out);
        }
    }
}

void EncodeLevelRows(const LevelView& view, int bytesPerPixel, uint32_t first, uint32_t last,
                     uint8_t* out) {
    // ChainFits allows only 3 or 4 bytes per pixel, so anything other than 3 here is 4.
    if (bytesPerPixel == 3)
        EncodeRows<3>(view, first, last, out);
    else
        EncodeRows<4>(view, first, last, out);
}

// WriteDds rejects the input up front unless these hold. The chain is non-empty and the pixels
// exist with 3 or 4 bytes each. The first level has the image's size, and every level is non-zero
// with exactly one source index per column and row. Every index lies inside the image.
bool ChainFits(const DdsPixels& pixels, const std::vector<MipLevel>& chain) {
    if (chain.empty() || !pixels.topRow) return false;
    if (pixels.bytesPerPixel != 3 && pixels.bytesPerPixel != 4) return false;
    if (chain.front().width != pixels.width || chain.front().height != pixels.height) return false;
    for (const MipLevel& level : chain) {
        if (level.width == 0 || level.height == 0 || level.columns.size() != level.width ||
            level.rows.size() != level.height)
            return false;
        for (uint32_t c : level.columns)
            if (c >= pixels.width) return false;
        for (uint32_t r : level.rows)
            if (r >= pixels.height) return false;
    }
    return true;
}

}  // namespace

// Returns the magic "DDS " followed by the 124-byte header; any field not put stays zero from the
// value-initialized array. For a 10 x 6 image the linear size is 3 x 2 = 6 blocks' worth of bytes.
std::array<uint8_t, kDdsHeaderBytes> DdsHeader(uint32_t width, uint32_t height, uint32_t levels) {
    std::array<uint8_t, kDdsHeaderBytes> header{};
    uint8_t* at = header.data();
    const auto put = [&at](uint32_t v) {
        PutLittle32(at, v);
        at += 4;
    };
    for (char c : {'D', 'D', 'S', ' '}) *at++ = static_cast<uint8_t>(c);
    put(kHeaderSize);
    put(kFlagsCapsHeightWidthPixelFormat | kFlagMipmapCount | kFlagLinearSize);
    put(height);
    put(width);
    put(BlocksAcross(width) * BlocksAcross(height) * kDxt1BlockBytes);  // the first level's bytes
    put(0);                                                             // depth
    put(levels);
    at += 4 * 11;  // alpha bit depth, ten unused
    put(kPixelFormatSize);
    put(kPixelFormatFourCc);
    put(kFourCcDxt1);
    at += 4 * 5;  // bit count and masks
    // The complex and mipmap caps are set only when there is more than one level.
    put(kCapsTexture | (levels > 1 ? kCapsComplexMipmap : 0));
    // Caps 2 to 4 and the texture stage stay 0.
    return header;
}

// Sums the blocks of every level: a 10 x 6 level and a 5 x 3 level give 6 + 2 = 8.
uint64_t DdsBlockCount(const std::vector<MipLevel>& chain) {
    uint64_t blocks = 0;
    for (const MipLevel& level : chain)
        blocks += uint64_t{BlocksAcross(level.width)} * BlocksAcross(level.height);
    return blocks;
}

bool WriteDds(const DdsPixels& pixels, const std::vector<MipLevel>& chain, DdsOutput& output,
              const DdsWriteOptions& options) {
    if (!ChainFits(pixels, chain)) return false;
    const auto header = DdsHeader(pixels.width, pixels.height, static_cast<uint32_t>(chain.size()));
    if (!output.Put(header.data(), header.size())) return false;

    const uint64_t blocksTotal = DdsBlockCount(chain);
    const uint32_t widest = BlocksAcross(pixels.width);
    const uint32_t tallest = BlocksAcross(pixels.height);
    const size_t rowBytes = size_t{widest} * kDxt1BlockBytes;
    // A piece holds at least one block row of the first level, and at most the smaller of the 4
    // MiB cap and the whole first level.
    const size_t pieceBytes = std::max(rowBytes, std::min(kPieceBytes, rowBytes * tallest));
    // The nothrow allocation turns an out-of-memory failure into a false return instead of an
    // exception.
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[pieceBytes]);
    if (!piece) return false;

    DdsProgress progress;
    progress.blocksTotal = blocksTotal;
    for (size_t l = 0; l < chain.size(); ++l) {
        const LevelView view = ViewOf(pixels, chain[l]);
        const uint32_t across = BlocksAcross(view.width);
        const uint32_t down = BlocksAcross(view.height);
        const size_t levelRowBytes = size_t{across} * kDxt1BlockBytes;
        // Rows per piece for this level, never fewer than one.
        const uint32_t rowsPerPiece =
            static_cast<uint32_t>(std::max<size_t>(1, pieceBytes / levelRowBytes));
        for (uint32_t first = 0; first < down; first += rowsPerPiece) {
            const uint32_t rows = std::min(rowsPerPiece, down - first);
            const uint64_t blocks = uint64_t{rows} * across;
            // One part per 8192 blocks, clamped to at least 1 and at most options.threads (0
            // counts as 1), then to the number of rows. With 64 block rows of 1024 blocks this
            // gives 8 parts, while 4 such rows stay on one thread.
            const unsigned parts = static_cast<unsigned>(
                std::clamp<uint64_t>(blocks / kBlocksPerThread, 1, std::max(1u, options.threads)));
            const unsigned threads = std::min<unsigned>(parts, rows);
            RunParts(threads, [&](unsigned part) {
                // Part p takes rows rows*p/threads up to rows*(p+1)/threads, so 10 rows over 3
                // threads split 3, 3, 4. Each part writes its own slice of the piece at its first
                // row's offset.
                const uint32_t from =
                    first + static_cast<uint32_t>(uint64_t{rows} * part / threads);
                const uint32_t to =
                    first + static_cast<uint32_t>(uint64_t{rows} * (part + 1) / threads);
                EncodeLevelRows(view, pixels.bytesPerPixel, from, to,
                                piece.get() + size_t{from - first} * levelRowBytes);
            });
            // A failed write returns false at once, after the header and the earlier pieces have
            // already gone to output.
            if (!output.Put(piece.get(), size_t{rows} * levelRowBytes)) return false;
            progress.blocksDone += blocks;
            // True on a level's last piece when another level follows, so the progress callback
            // can tell where one level ends.
            progress.betweenLevels = first + rows == down && l + 1 < chain.size();
            if (options.progress) options.progress(progress);
        }
    }
    return true;
}

}  // namespace vantor
