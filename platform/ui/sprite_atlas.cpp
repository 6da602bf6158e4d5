/*
 * Packs and unpacks pixels as runs, paints pictures on demand, and looks sprites up by name. A
 * picture painted ahead is held packed; the first call for its pixels unpacks them and frees the
 * packed bytes. After a drop, the next such call paints again. Each picture guards its held data
 * with its own mutex.
 */
#include "platform/ui/sprite_atlas.h"

#include <algorithm>

#include "platform/core/log.h"

namespace vt {

std::vector<uint8_t> packRuns(const Image& image) {
    std::vector<uint8_t> out;
    const std::size_t count = std::size_t(std::max(image.width, 0)) * std::size_t(std::max(image.height, 0));
    // The empty result tells paintUnlessEver to keep the image unpacked.
    if (image.rgba.size() != count * 4) return out;
    const uint8_t* px = image.rgba.data();
    const auto same = [px](std::size_t a, std::size_t b) { return std::equal(px + a * 4, px + a * 4 + 4, px + b * 4); };
    std::size_t i = 0;
    while (i < count) {
        // A run stops at 129 pixels because its control byte, run + 126, is then 255; the shortest
        // run, 2, gives 128.
        std::size_t run = 1;
        while (i + run < count && run < 129 && same(i, i + run)) ++run;
        if (run >= 2) {
            out.push_back(uint8_t(run + 126));
            out.insert(out.end(), px + i * 4, px + i * 4 + 4);
            i += run;
            continue;
        }
        // Pixels unlike their next one go as they are, up to the next run.
        std::size_t literal = 1;
        // Stops where two equal pixels begin. For A B C C the literal takes A and B (control 1),
        // and the next pass packs C C as a run (control 128).
        while (i + literal < count && literal < 128 && !(i + literal + 1 < count && same(i + literal, i + literal + 1)))
            ++literal;
        out.push_back(uint8_t(literal - 1));
        out.insert(out.end(), px + i * 4, px + (i + literal) * 4);
        i += literal;
    }
    out.shrink_to_fit();
    return out;
}

Image unpackRuns(const std::vector<uint8_t>& packed, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<uint8_t> rgba;
    rgba.reserve(bytes);
    std::size_t at = 0;
    while (at < packed.size()) {
        const uint8_t control = packed[at++];
        const std::size_t n = control < 128 ? std::size_t(control) + 1 : std::size_t(control) - 126;
        const std::size_t need = control < 128 ? n * 4 : 4;
        // Checked before copying, so a cut-off packet is not read past its end and the output
        // cannot outgrow the image.
        if (at + need > packed.size() || rgba.size() + n * 4 > bytes) return {};
        if (control < 128) {
            rgba.insert(rgba.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + need));
        } else {
            for (std::size_t k = 0; k < n; ++k)
                rgba.insert(rgba.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + 4));
        }
        at += need;
    }
    if (rgba.size() != bytes) return {};
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    return image;
}

std::shared_ptr<const Image> LazyPicture::pixels() const {
    std::lock_guard lock(mutex_);
    if (!pixels_ && havePacked_) {
        pixels_ = std::make_shared<const Image>(unpackRuns(packed_, packedWidth_, packedHeight_));
        packed_ = {};
        havePacked_ = false;
    }
    if (!pixels_) {
        // The painter runs with the mutex held, so it must not ask this same picture for its
        // pixels: the lock is not recursive.
        pixels_ = std::make_shared<const Image>(paint_());
        painted_ = true;
    }
    return pixels_;
}

bool LazyPicture::paintUnlessEver() const {
    std::lock_guard lock(mutex_);
    // Stays true after a drop, so a dropped picture is not painted ahead twice; only pixels()
    // paints it again.
    if (painted_) return false;
    Image image = paint_();
    painted_ = true;
    std::vector<uint8_t> packed = packRuns(image);
    // Kept as painted when packing does not pay (or the painter's bytes do not match its size).
    if (packed.empty() || packed.size() >= image.rgba.size()) {
        pixels_ = std::make_shared<const Image>(std::move(image));
        return true;
    }
    packed_ = std::move(packed);
    packedWidth_ = image.width;
    packedHeight_ = image.height;
    havePacked_ = true;
    return true;
}

void LazyPicture::drop() const {
    // Declared outside the locked block so that the memory is freed after the mutex is released.
    std::shared_ptr<const Image> gone;
    std::vector<uint8_t> packed;
    {
        std::lock_guard lock(mutex_);
        gone = std::move(pixels_);
        packed.swap(packed_);
        havePacked_ = false;
    }
}

bool LazyPicture::held() const {
    std::lock_guard lock(mutex_);
    return pixels_ != nullptr || havePacked_;
}

std::size_t LazyPicture::heldBytes() const {
    std::lock_guard lock(mutex_);
    return (pixels_ ? pixels_->rgba.size() : 0) + (havePacked_ ? packed_.size() : 0);
}

void SpriteAtlas::add(std::string name, SpriteInfo info) {
    // Must come before the next line, which moves the name away.
    warned_.erase(name);
    // A known name is overwritten in place: pointers from find stay valid but see the new
    // contents.
    sprites_[std::move(name)] = std::move(info);
}

const SpriteInfo* SpriteAtlas::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteInfo* SpriteAtlas::findForDisplay(std::string_view name) const {
    if (const SpriteInfo* s = find(name)) return s;
    // The lookup takes the view as it is; a string is built only on a name's first miss.
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(name);
        logWarning("Sprite '", name, "' is not in the atlas; it shows nothing");
    }
    return nullptr;
}

}  // namespace vt
