#pragma once
// The game's one PNG writer (shares, screenshots, icons): an RGBA image (rows top first, 8 bits a
// channel), each row filtered and the whole deflated with zlib, and a check that bytes claim to
// be a PNG.
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top first
};

// Empty for an image whose size does not match its pixels (or is 0 or over 16384 a side).
std::vector<uint8_t> encodePng(const RgbaImage& image);
// The signature followed by an image header chunk.
bool looksLikePng(std::span<const uint8_t> bytes);

}  // namespace vt
