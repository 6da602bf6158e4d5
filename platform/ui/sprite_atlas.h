#pragma once
// The sprites the interface knows by name. The drawer's issue generates the pictures; here a
// sprite is its name, its natural size and optional pixels. Names are exact, case-sensitive
// strings, "@" and all. Lasts across scene loads.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace vt {

struct SpriteInfo {
    Vec2 size{0};
    std::shared_ptr<const Image> pixels;  // may be empty until the drawer makes them
    // Words the drawer writes centred over the picture (none when empty); size in canvas units,
    // 0 fits them to the caption's area.
    std::string caption{};
    Color captionColour{1, 1, 1, 1};
    float captionSize = 0;
    // Where in the picture the caption goes, as fractions of its size from the bottom-left (a
    // panel's title strip, say); the whole picture by default.
    Vec2 captionMin{0, 0}, captionMax{1, 1};
};

class SpriteAtlas {
public:
    void add(std::string name, SpriteInfo info = {});
    const SpriteInfo* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return sprites_.size(); }
    const std::map<std::string, SpriteInfo, std::less<>>& sprites() const { return sprites_; }

    // As find, but an unknown name logs one warning per name for the life of the atlas.
    const SpriteInfo* findForDisplay(std::string_view name) const;

private:
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vt
