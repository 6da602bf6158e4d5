#include "platform/ui/sprite_atlas.h"

#include "platform/core/log.h"

namespace vt {

std::shared_ptr<const Image> LazyPicture::pixels() const {
    std::lock_guard lock(mutex_);
    if (!pixels_) {
        pixels_ = std::make_shared<const Image>(paint_());
        painted_ = true;
    }
    return pixels_;
}

bool LazyPicture::paintUnlessEver() const {
    std::lock_guard lock(mutex_);
    if (painted_) return false;
    pixels_ = std::make_shared<const Image>(paint_());
    painted_ = true;
    return true;
}

void LazyPicture::drop() const {
    std::shared_ptr<const Image> gone;
    {
        std::lock_guard lock(mutex_);
        gone = std::move(pixels_);
    }
}

bool LazyPicture::held() const {
    std::lock_guard lock(mutex_);
    return pixels_ != nullptr;
}

void SpriteAtlas::add(std::string name, SpriteInfo info) {
    warned_.erase(name);
    sprites_[std::move(name)] = std::move(info);
}

const SpriteInfo* SpriteAtlas::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteInfo* SpriteAtlas::findForDisplay(std::string_view name) const {
    if (const SpriteInfo* s = find(name)) return s;
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(name);
        logWarning("Sprite '", name, "' is not in the atlas; it shows nothing");
    }
    return nullptr;
}

}  // namespace vt
