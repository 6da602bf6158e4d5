/*
 * Turns a screen point into the name of the scene object under it, and swaps the textures that
 * show a button as pressed or released. A panel casts with pickButton, compares the string from
 * pickedName with its own button names, and changes looks through showButtonLook. OpeningFrame
 * holds the engine's frame count, so a panel must mark it on opening for the later test to mean
 * anything.
 */
#include "menus/ButtonPick.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "ride_ui/SoundController.h"

namespace velotrax {

std::optional<vt::RayHit> pickButton(vt::Engine& engine, const vt::Camera* camera, vt::Vec2 screenPoint,
                                     float maxDistance) {
    if (!camera) {
        // Picks happen only on presses and releases, so one line each is no flood.
        vt::logWarning("Button pick at (", screenPoint.x, ", ", screenPoint.y, ") missed: the panel has no camera");
        return std::nullopt;
    }
    return engine.module<vt::PhysicsWorld>().raycast(camera->screenPointToRay(screenPoint), maxDistance);
}

// The empty name equals no button name, so a hit without a collider falls through a panel's
// comparisons without acting.
std::string pickedName(const vt::RayHit& hit) { return hit.collider ? hit.collider->object().name() : std::string(); }

// Overwrites the last mark, so a reopened panel skips its new opening frame too.
void OpeningFrame::mark(const vt::Engine& engine) { frame_ = engine.time().frameCount; }

bool OpeningFrame::isNow(const vt::Engine& engine) const { return engine.time().frameCount == frame_; }

void playClickSound() {
    if (SoundController* sounds = SoundController::Static.get()) sounds->PlayClickSound();
}

void showButtonLook(const vt::Ref<vt::Renderer>& renderer, const ButtonTextures& textures, std::size_t entry,
                    std::string_view panel) {
    // The index is unsigned, so one test covers the range: a list of one texture accepts entry 0
    // and refuses entry 1.
    if (entry >= textures.size()) {
        vt::logWarning(panel, ": button texture ", entry, " is missing (the list has ", textures.size(), ")");
        return;
    }
    vt::Renderer* r = renderer.get();
    if (!r) {
        vt::logWarning(panel, ": a button renderer is missing");
        return;
    }
    // material() logs an index past the list itself.
    if (std::shared_ptr<vt::Material> material = r->material(0)) material->setMainTexture(textures[entry]);
}

void showButtonLook(const std::vector<vt::Ref<vt::Renderer>>& renderers, std::size_t index,
                    const ButtonTextures& textures, std::size_t entry, std::string_view panel) {
    // Must come before renderers[index], which is undefined past the end.
    if (index >= renderers.size()) {
        vt::logWarning(panel, ": button renderer ", index, " is missing (the list has ", renderers.size(), ")");
        return;
    }
    showButtonLook(renderers[index], textures, entry, panel);
}

}  // namespace velotrax
