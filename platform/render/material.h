#pragma once
// A material: a colour and textures by property name, each with its own offset and scale (the
// road scrolls its texture's offset every frame). Materials are shared through
// std::shared_ptr<Material>; a renderer hands out an instance copy of its own when asked for
// one, so changing it leaves other renderers alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace vt {

// The property a material's main picture goes under, as the game's designer values name it.
inline constexpr std::string_view kMainTextureProperty = "_MainTex";

struct TextureSlot {
    std::string property;
    std::shared_ptr<const Texture> texture;  // may be empty: an offset can be set before a texture
    Vec2 offset{0};
    Vec2 scale{1};
};

class Material {
public:
    explicit Material(std::string name = "material", Color colour = {}) : name(std::move(name)), colour(colour) {}

    std::string name;
    Color colour;
    // False for something that gives its own light (a lit window, a lamp at night): drawn in its
    // colour whatever the scene's light, though fog still covers it.
    bool lit = true;

    const std::shared_ptr<const Texture>& texture(std::string_view property = kMainTextureProperty) const;
    void setTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    void setMainTexture(std::shared_ptr<const Texture> texture) { setTexture(kMainTextureProperty, std::move(texture)); }
    // (0, 0) and (1, 1) for a property never set.
    Vec2 textureOffset(std::string_view property = kMainTextureProperty) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 textureScale(std::string_view property = kMainTextureProperty) const;
    void setTextureScale(std::string_view property, Vec2 scale);
    const std::vector<TextureSlot>& slots() const { return slots_; }

private:
    const TextureSlot* find(std::string_view property) const;
    TextureSlot& slot(std::string_view property);
    std::vector<TextureSlot> slots_;
};

}  // namespace vt
