#pragma once
// The sprites the interface knows by name. Here a sprite is its name, its natural size and its
// pixels, given at once or made by a picture when a drawer first needs them, so a run that draws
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
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace vt {

// Pixels painted on request and held until dropped: one picture may back many sprites in many
// atlases (one engine each) and is painted once while it is held. A drawer drops the pixels once
// it has its own copy on the GPU; a later ask (a lost context, another drawer) paints them again.
// Pictures painted ahead wait in runs of like pixels (the interface's are mostly flat fills and
// clear margins: a tenth of their size or less), unpacked when first asked for.
// Safe to use from several threads: one paints, the others wait for it.
class LazyPicture {
public:
    explicit LazyPicture(std::function<Image()> paint) : paint_(std::move(paint)) {}
    // The pixels, painted now if none are held.
    std::shared_ptr<const Image> pixels() const;
    // Paints the pixels if they were never painted, and holds them packed; true when this call
    // painted them.
    bool paintUnlessEver() const;
    // Lets go of the held pixels; whoever holds a copy of the pointer keeps theirs.
    void drop() const;
    // Painted at least once (held or dropped since).
    bool painted() const { return painted_; }
    bool held() const;
    // Bytes of pixels held, packed or not.
    std::size_t heldBytes() const;

private:
    std::function<Image()> paint_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Image> pixels_;
    // Packets of a control byte: below 128, that many and one more pixels follow as they are;
    // from 128, one pixel follows for a run of (byte - 126) of it.
    mutable std::vector<uint8_t> packed_;
    mutable int packedWidth_ = 0, packedHeight_ = 0;
    mutable bool havePacked_ = false;
    mutable std::atomic<bool> painted_{false};
};

// The packing LazyPicture holds pictures in (see there); an image whose bytes do not match its
// size packs to nothing.
std::vector<uint8_t> packRuns(const Image& image);
// Back to the pixels of a `width` x `height` image; a packing that runs short or long gives an
// empty image.
Image unpackRuns(const std::vector<uint8_t>& packed, int width, int height);

struct SpriteInfo {
    Vec2 size{0};
    std::shared_ptr<const Image> pixels;  // empty when the picture makes them
    // Makes the pixels when they are empty: the drawer asks it for them when it has no copy of its own.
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

private:
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vt
