/*
 * Fills images with one colour and converts single pixels between float colours and the byte
 * array, row after row at four bytes a pixel. Reading and writing apply the same bounds test, so a
 * point outside the image never reaches the array.
 */
#include "platform/render/texture.h"

#include <algorithm>

namespace vt {
namespace {
// Clamping comes first because an out-of-range float has no defined byte value. Adding 0.5 rounds
// to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Image Image::filled(int width, int height, Color c) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = toByte(c.r);
        image.rgba[i + 1] = toByte(c.g);
        image.rgba[i + 2] = toByte(c.b);
        image.rgba[i + 3] = toByte(c.a);
    }
    return image;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return {0, 0, 0, 1};
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return;
    uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
}

}  // namespace vt
