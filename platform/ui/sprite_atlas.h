#pragma once
// The sprites the interface knows by name. Here a sprite is its name, its natural size and its
// pixels, given at once or made by a picture on the sprite's first draw, so a run that draws
// nothing (headless) never paints them. Names are exact, case-sensitive strings, "@" and all.
// Lasts across scene loads.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace vt {

// Pixels painted on the first request and kept: one picture may back many sprites in many
// atlases (one engine each) and is still painted once.
class LazyPicture {
public:
    explicit LazyPicture(std::function<Image()> paint) : paint_(std::move(paint)) {}
    const std::shared_ptr<const Image>& pixels() const;
    bool painted() const { return painted_; }

private:
    std::function<Image()> paint_;
    mutable std::once_flag once_;
    mutable std::shared_ptr<const Image> pixels_;
    mutable std::atomic<bool> painted_{false};
};

struct SpriteInfo {
    Vec2 size{0};
    std::shared_ptr<const Image> pixels;  // may be empty until the sprite is first drawn
    // Makes the pixels on the first draw when they are empty.
    std::shared_ptr<const LazyPicture> picture{};
    // Words the drawer writes centred over the picture (none when empty); size in canvas units,
    // 0 fits them to the caption's area.
    std::string caption{};
    Color captionColour{1, 1, 1, 1};
    float captionSize = 0;
    // Where in the picture the caption goes, as fractions of its size from the bottom-left (a
    // panel's title strip, say); the whole picture by default.
    Vec2 captionMin{0, 0}, captionMax{1, 1};

    // The pixels, painting them now if only the picture is there yet (null when neither is).
    std::shared_ptr<const Image> image() const { return pixels ? pixels : picture ? picture->pixels() : nullptr; }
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
    // As findForDisplay, with the pixels made if the sprite had only its picture: for the drawer.
    const SpriteInfo* findForDrawing(std::string_view name);

private:
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vt
