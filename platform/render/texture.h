#pragma once
// Images and textures. Pixels are RGBA, 8 bits a channel, rows from the top row down. A texture
// is a name with optional pixels made in code; putting it on the GPU is the drawer's business
// (it may key its copy by address and re-upload when revision() changes).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vt {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    static Image filled(int width, int height, Color colour);
    // Black for a point outside the image.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color colour);
};

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    explicit Texture(std::string name) : name_(std::move(name)) {}
    Texture(std::string name, Image pixels) : name_(std::move(name)), pixels_(std::move(pixels)) {}

    const std::string& name() const { return name_; }
    const Image& pixels() const { return pixels_; }
    void setPixels(Image pixels) {
        pixels_ = std::move(pixels);
        ++revision_;
    }
    uint32_t revision() const { return revision_; }

    // Repeat by default: scrolling textures (the road) rely on it.
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    // Off for a picture that is never drawn smaller than it is (a sky stretched over the view), or
    // one whose reduced copies would blur it more than its reading at a slant warrants (the road):
    // its pixels then take one filtered read, with no level chosen for them.
    bool mipmaps = true;

private:
    std::string name_;
    Image pixels_;
    uint32_t revision_ = 0;
};

}  // namespace vt
