#pragma once
// The game's one PNG writer (shares, screenshots, icons): an RGBA image (rows top first, 8 bits a
// channel), each row filtered and the whole deflated with zlib, and a check that bytes claim to
// be a PNG.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top first
};

// Empty for an image whose size does not match its pixels (or is 0 or over 16384 a side).
std::vector<uint8_t> encodePng(const RgbaImage& image);
// Writes the bytes beside `target` and renames them over it, so a crash never leaves half a file;
// false (and nothing left beside it, `why` set when given) when either step fails.
bool writeFileReplacing(const std::filesystem::path& target, const void* data, std::size_t size,
                        std::string* why = nullptr);
// encodePng written with writeFileReplacing; false for an image encodePng refuses.
bool writePngFile(const std::filesystem::path& target, const RgbaImage& image, std::string* why = nullptr);
// The signature followed by an image header chunk.
bool looksLikePng(std::span<const uint8_t> bytes);

}  // namespace vt
