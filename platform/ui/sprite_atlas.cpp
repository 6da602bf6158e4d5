#include "platform/ui/sprite_atlas.h"

#include "platform/core/log.h"

namespace vt {

const std::shared_ptr<const Image>& LazyPicture::pixels() const {
    std::call_once(once_, [this] {
        pixels_ = std::make_shared<const Image>(paint_());
        painted_ = true;
    });
    return pixels_;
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

const SpriteInfo* SpriteAtlas::findForDrawing(std::string_view name) {
    if (!findForDisplay(name)) return nullptr;
    SpriteInfo& s = sprites_.find(name)->second;
    if (!s.pixels && s.picture) s.pixels = s.picture->pixels();
    return &s;
}

}  // namespace vt
