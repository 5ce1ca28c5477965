#pragma once
// What sizes the pipeline can carry through, checked before the work rather
// than found out by a crash or the kernel half-way:
// - Final images, rotation and resize results stay below 2^31 bytes at 32
//   bits a pixel (the limit DevIL's 32-bit byte counts set while it wrote
//   the DDS files; kept, so the same documents are taken and refused as
//   before) and no longer than kMaxTextureSide on a side (FreeImage's
//   rescaler builds per-pixel weight tables and takes minutes on a side of
//   hundreds of millions of pixels).
// - Memory: the pipeline's peak, measured per colour depth (see
//   PipelinePeakBytes), must stay within half of the physical memory.
// - A watermark picture has its own limit (kMaxWatermarkSide,
//   kMaxWatermarkPixels), read from its header before it is decoded.
#include <cstdint>

namespace vantor {

constexpr int64_t kMaxTextureSide = 65536;
constexpr uint64_t kDevilImageBytes = uint64_t{1} << 31;  // width * height * 4 stays below
constexpr int64_t kMaxWatermarkSide = 32767;              // cairo's limit for a canvas
constexpr int64_t kMaxWatermarkPixels = int64_t{8192} * 8192;

struct ImageSize {
    int64_t width = 0;
    int64_t height = 0;
};

// True when a 32-bit image of this size fits the byte and side limits.
bool TextureSizeFits(ImageSize size);

// The size the rotation step gives an image of this size with the current
// settings (an upper bound for angles off the right angles).
ImageSize RotatedSize(ImageSize size);
// The size after the rotation and resize steps with the current settings.
ImageSize PlannedFinalSize(ImageSize loaded);

// Bytes the pipeline holds at its peak converting an image of `loaded` size
// and `bitsPerChannel` depth with `channels` channels to a final image of
// `final` size. Measured (bench/peak_memory.sh, 8192 x 8192 RGB): 8-bit
// 208 MiB, 16-bit 1355 MiB, 32-bit 1739 MiB; an 8-bit 1600 x 1200 picture
// resized to 8192 x 8192 190 MiB. The model: the larger of the decoding
// phase (decoded bytes times a factor per depth, covering the decoder's
// planes and the tone map's float copies) and the finishing phase (2.5
// times the final 32-bit image: the largest measured is a 33 degree
// rotation of an 8192 x 8192 RGBA picture, which holds both bitmaps and
// FreeImage's own, 1246 MiB against a 514 MiB final image; the DDS writer
// itself holds the finished bitmap, at most 1.3 times with its widening to
// 32 bits, and a few MiB).
uint64_t PipelinePeakBytes(ImageSize loaded, int bitsPerChannel, int channels, ImageSize final);

// Half of the physical memory (0 when it is unknown: no memory check).
uint64_t MemoryBudget();

// Before decoding a picture of this size and depth: false, with the reason
// noted (failure.h), when its planned final size or the pipeline's peak
// memory cannot be carried.
[[nodiscard]] bool CheckPlannedConversion(ImageSize loaded, int bitsPerChannel, int channels);

// A watermark picture of this size may be decoded.
bool WatermarkSizeFits(ImageSize size);

}  // namespace vantor
