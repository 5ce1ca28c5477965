#pragma once
// The mipmap chain as iluBuildMipmaps built it, so the texture's small levels
// keep DevIL's bytes: each level is the level before it halved (each side
// rounded down, never below 1) until 1 x 1, and each of its pixels is one
// pixel of the level before, the nearest by DevIL's arithmetic (a float scale,
// a double division, truncated). A level is therefore a choice of columns and
// rows of the full image, and that is all this keeps: no level is ever copied.
//
// DevIL was handed the rows bottom row first and chose rows counting from the
// bottom; the file lists rows top row first. So rows are chosen from the
// bottom and then listed from the top, which for odd heights is not the same
// as choosing from the top.
#include <cstdint>
#include <vector>

namespace vantor {

struct MipLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    // For each column of this level, left to right: the full image's column.
    std::vector<uint32_t> columns;
    // For each row of this level, top to bottom: the full image's row,
    // counted from its top row.
    std::vector<uint32_t> rows;
};

// The whole chain, the full image first; empty for a zero side.
std::vector<MipLevel> BuildMipChain(uint32_t width, uint32_t height);

}  // namespace vantor
