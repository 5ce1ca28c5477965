/*
 * Decides, before any decoding, whether a conversion can be carried through. PlannedFinalSize runs
 * the loaded size through the rotation bound and then the resize target. CheckPlannedConversion
 * tests that final size against the side and byte limits, then compares the estimated peak memory
 * with half the physical memory, noting a reason when either check fails.
 */
#include "engine/size_limits.h"

#include <cmath>
#include <string>

#include "core/settings.h"
#include "engine/failure.h"
#include "engine/transform.h"
#include "platform/files.h"

namespace vantor {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string SizeText(ImageSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Decoded bytes times this gives the decoding phase's peak (measured at
// 8192 x 8192 RGB, rounded up): 8-bit data is decoded once and converted once;
// 16 and 32-bit data go through the tone map's float copies.
double DecodeFactor(int bitsPerChannel) {
    switch (bitsPerChannel) {
        case 16:
            return 3.6;
        case 32:
            return 2.4;
        default:
            return 3.0;
    }
}

constexpr double kFinishingFactor = 2.5;

}  // namespace

bool TextureSizeFits(ImageSize size) {
    if (size.width < 1 || size.height < 1) return false;
    if (size.width > kMaxTextureSide || size.height > kMaxTextureSide) return false;
    // For example, 23170 x 23170 gives 2147395600 bytes and fits; 23171 x 23171 gives 2147580964,
    // past 2^31.
    return static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) * 4 <
           kDevilImageBytes;
}

ImageSize RotatedSize(ImageSize size) {
    const ConversionSettings& s = Settings();
    // Angles outside 1 to 359 mean no rotation, and right angles only swap or keep the sides.
    if (!s.DoImageRotation || s.ImageRotationType != 0) return size;  // advanced keeps the size
    const int32_t angle = s.ImageRotation;
    if (angle < 1 || angle > 359) return size;
    if (angle == 180) return size;
    if (angle == 90 || angle == 270) return {size.height, size.width};
    const double a = angle * kPi / 180.0;
    // For example, 45 degrees on 100 x 100: both terms are about 70.71, so each side is
    // ceil(141.42) + 1 = 143.
    const double c = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    const double w = static_cast<double>(size.width), h = static_cast<double>(size.height);
    // The bounding box of the turned image, with a pixel for rounding.
    return {static_cast<int64_t>(std::ceil(w * c + h * sn)) + 1,
            static_cast<int64_t>(std::ceil(w * sn + h * c)) + 1};
}

ImageSize PlannedFinalSize(ImageSize loaded) {
    ImageSize size = RotatedSize(loaded);
    // Sides past the int range cannot be handed to ResizeTarget; they are returned as they are, so
    // TextureSizeFits refuses them.
    if (size.width > INT32_MAX || size.height > INT32_MAX) return size;
    int32_t width = 0, height = 0;
    if (ResizeTarget(static_cast<int>(size.width), static_cast<int>(size.height), width, height))
        return {width, height};
    return size;
}

uint64_t PipelinePeakBytes(ImageSize loaded, int bitsPerChannel, int channels, ImageSize final) {
    // Depths up to 8 bits count as one byte a channel, and fewer than three channels count as
    // three.
    const double bytesPerChannel = bitsPerChannel <= 8 ? 1.0 : bitsPerChannel / 8.0;
    const double decoded = static_cast<double>(loaded.width) * static_cast<double>(loaded.height) *
                           (channels < 3 ? 3 : channels) * bytesPerChannel;
    const double finalBytes =
        static_cast<double>(final.width) * static_cast<double>(final.height) * 4;
    const double peak =
        std::max(decoded * DecodeFactor(bitsPerChannel), finalBytes * kFinishingFactor);
    // Values near the top of uint64 would overflow the cast, so the estimate saturates there.
    return peak >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(peak);
}

uint64_t MemoryBudget() {
    return PhysicalMemoryBytes() / 2;
}

bool CheckPlannedConversion(ImageSize loaded, int bitsPerChannel, int channels) {
    const ImageSize final = PlannedFinalSize(loaded);
    if (!TextureSizeFits(final)) {
        NoteFailure("too large for a DDS texture: " + SizeText(final) + " pixels");
        return false;
    }
    const uint64_t budget = MemoryBudget();
    const uint64_t peak = PipelinePeakBytes(loaded, bitsPerChannel, channels, final);
    // A budget of zero means the memory size is unknown, and then no memory check is made.
    if (budget != 0 && peak > budget) {
        // Shifting by 20 gives whole MiB, rounded down.
        NoteFailure("too large for this machine: needs about " + std::to_string(peak >> 20) +
                    " MB of memory, " + std::to_string(budget >> 20) + " MB allowed");
        return false;
    }
    return true;
}

bool WatermarkSizeFits(ImageSize size) {
    // The side checks come first, so the product of two sides of at most 32767 cannot overflow.
    return size.width >= 1 && size.height >= 1 && size.width <= kMaxWatermarkSide &&
           size.height <= kMaxWatermarkSide && size.width * size.height <= kMaxWatermarkPixels;
}

}  // namespace vantor
