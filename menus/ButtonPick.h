#pragma once
// The menus' button pick: a ray from the menu's camera through a screen point (pixels, origin
// bottom-left), cast into the physics scene; the nearest collider wins and the button is the
// name of that collider's scene object. Also the few steps every panel takes around a pick.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"

namespace vt {
class Camera;
class Engine;
class Renderer;
class Texture;
}  // namespace vt

namespace velotrax {

// The panels' usual reach; the power-up shop casts without a limit.
inline constexpr float kButtonPickDistance = 500;
inline constexpr float kUnlimitedPickDistance = std::numeric_limits<float>::infinity();

// Nothing for a miss. A null camera logs a line and misses.
std::optional<vt::RayHit> pickButton(vt::Engine& engine, const vt::Camera* camera, vt::Vec2 screenPoint,
                                     float maxDistance = kButtonPickDistance);
// The name of the hit collider's scene object ("" for a hit without a collider).
std::string pickedName(const vt::RayHit& hit);

// A panel opened during a frame sees that frame's pointer and key events after the panel that
// opened it has acted on them; they belong to the opener, so the new panel skips that frame.
// Panels mark the frame when enabled and ask before polling.
class OpeningFrame {
public:
    void mark(const vt::Engine& engine);
    bool isNow(const vt::Engine& engine) const;

private:
    uint64_t frame_ = UINT64_MAX;
};

// The press click of the scene's sound controller; nothing without one.
void playClickSound();

using ButtonTextures = std::vector<std::shared_ptr<const vt::Texture>>;

// Puts entry `entry` of `textures` on the renderer's own material. A list too short, an empty
// renderer or one without a material logs a line naming the panel and changes nothing, so the
// rest of the panel's handling goes on.
void showButtonLook(const vt::Ref<vt::Renderer>& renderer, const ButtonTextures& textures, std::size_t entry,
                    std::string_view panel);
// The same for entry `index` of a list of renderers.
void showButtonLook(const std::vector<vt::Ref<vt::Renderer>>& renderers, std::size_t index,
                    const ButtonTextures& textures, std::size_t entry, std::string_view panel);

}  // namespace velotrax
