#pragma once
// A document's picture as channel planes, the form both the merged image
// data and a composite of the layers take before they become a bitmap: one
// plane per channel, each width x height samples, rows top to bottom. The
// colour is straight (not matted against white, not premultiplied); samples
// keep the document's own meaning (CMYK as stored: the maximum is no ink).
#include <cstdint>
#include <vector>

namespace vantor {

struct PsdPlanes {
    int64_t width = 0;
    int64_t height = 0;
    // Bits per sample in the planes: 8 (uint8_t), 16 (uint16_t) or 32
    // (float), in host byte order. A 1-bit document is unpacked to 8 bits.
    int depth = 0;
    int colorMode = 0;      // the document's colour mode (3 RGB, 1 grey, 4 CMYK, ...)
    int colorChannels = 0;  // planes that make the colour, from the first
    // The plane after the colour planes is transparency (0 transparent).
    bool hasTransparency = false;
    std::vector<std::vector<uint8_t>> planes;  // each width * height * depth / 8 bytes
};

}  // namespace vantor
