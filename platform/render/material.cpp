/*
 * Keeps a material's texture slots in a list searched by property name: setters go through slot(),
 * which adds a missing entry, while getters use find() and fall back to defaults, so reading adds
 * nothing.
 */
#include "platform/render/material.h"

namespace vt {

const TextureSlot* Material::find(std::string_view property) const {
    for (const TextureSlot& s : slots_)
        if (s.property == property) return &s;
    return nullptr;
}

// The reference points into slots_ and holds only until the next push_back, so the setters use it
// at once.
TextureSlot& Material::slot(std::string_view property) {
    if (const TextureSlot* s = find(property)) return const_cast<TextureSlot&>(*s);
    slots_.push_back({std::string(property), nullptr, Vec2(0), Vec2(1)});
    return slots_.back();
}

const std::shared_ptr<const Texture>& Material::texture(std::string_view property) const {
    // The getter returns a reference, so the empty result needs an object that outlives the call.
    static const std::shared_ptr<const Texture> none;
    const TextureSlot* s = find(property);
    return s ? s->texture : none;
}

void Material::setTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    slot(property).texture = std::move(texture);
}

Vec2 Material::textureOffset(std::string_view property) const {
    const TextureSlot* s = find(property);
    return s ? s->offset : Vec2(0);
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) { slot(property).offset = offset; }

Vec2 Material::textureScale(std::string_view property) const {
    const TextureSlot* s = find(property);
    return s ? s->scale : Vec2(1);
}

void Material::setTextureScale(std::string_view property, Vec2 scale) { slot(property).scale = scale; }

}  // namespace vt
