/*
 * Computes, for each mipmap level, which full-image columns and rows its pixels come from. Columns
 * and rows are halved independently through Pick, each level choosing from the previous level's
 * list, until both reach one entry.
 */
#include "formats/mip_chain.h"

#include <numeric>

namespace vantor {
namespace {

// Which of `previous` entries each of `size` entries takes: DevIL's scale is
// a float quotient, the division by it a double one.
std::vector<uint32_t> Pick(const std::vector<uint32_t>& previous, uint32_t size) {
    // The quotient is rounded to float before it is widened to double. Example: 5 entries down to
    // 2 gives a scale of 0.4f; entry 1 takes previous[1 / 0.4], truncated to previous[2].
    const double scale =
        static_cast<float>(size) / static_cast<float>(static_cast<uint32_t>(previous.size()));
    std::vector<uint32_t> picked(size);
    for (uint32_t i = 0; i < size; ++i)
        picked[i] = previous[static_cast<uint32_t>(static_cast<double>(i) / scale)];
    return picked;
}

uint32_t Half(uint32_t side) {
    return side > 1 ? side >> 1 : 1;
}

}  // namespace

std::vector<MipLevel> BuildMipChain(uint32_t width, uint32_t height) {
    std::vector<MipLevel> chain;
    if (width == 0 || height == 0) return chain;
    std::vector<uint32_t> columns(width), fromBottom(height);
    std::iota(columns.begin(), columns.end(), 0u);
    std::iota(fromBottom.begin(), fromBottom.end(), 0u);
    for (;;) {
        MipLevel level;
        level.width = static_cast<uint32_t>(columns.size());
        level.height = static_cast<uint32_t>(fromBottom.size());
        level.columns = columns;
        level.rows.resize(level.height);
        for (uint32_t t = 0; t < level.height; ++t)
            level.rows[t] = height - 1 - fromBottom[level.height - 1 - t];
        chain.push_back(std::move(level));
        if (columns.size() == 1 && fromBottom.size() == 1) break;
        columns = Pick(columns, Half(static_cast<uint32_t>(columns.size())));
        fromBottom = Pick(fromBottom, Half(static_cast<uint32_t>(fromBottom.size())));
    }
    return chain;
}

}  // namespace vantor
