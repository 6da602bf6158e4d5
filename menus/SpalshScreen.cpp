#include "menus/SpalshScreen.h"

#include <memory>
#include <optional>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_access.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text3d.h"

namespace velotrax {

namespace {

// Whatever the logo is drawn with: a sprite, a renderer's own material, or a 3D text.
std::optional<vt::ColorAccess> logoColour(vt::SceneObject& logo) {
    if (auto* sprite = logo.get<vt::Sprite>()) {
        return vt::ColorAccess{*sprite, [sprite] { return sprite->colour; },
                               [sprite](vt::Color c) { sprite->colour = c; }};
    }
    if (auto* renderer = logo.get<vt::Renderer>(); renderer && renderer->materialCount() > 0) {
        // The renderer's own copy, held by the tween, so a material swapped meanwhile cannot dangle.
        std::shared_ptr<vt::Material> m = renderer->material(0);
        return vt::ColorAccess{*renderer, [m] { return m->colour; }, [m](vt::Color c) { m->colour = c; }};
    }
    if (auto* text = logo.get<vt::Text3D>()) {
        return vt::ColorAccess{*text, [text] { return text->colour; }, [text](vt::Color c) { text->colour = c; }};
    }
    return std::nullopt;
}

}  // namespace

SpalshScreen::SpalshScreen() { expose("loadMenuLevel", &SpalshScreen::loadMenuLevel); }

void SpalshScreen::onStarted() {
    schedule("loadMenuLevel", 2.0f);
    // A logo that cannot fade is only a look; the timer and the awake screen still matter.
    if (!logo) {
        vt::logWarning("SpalshScreen: no logo to fade in");
    } else if (std::optional<vt::ColorAccess> colour = logoColour(*logo)) {
        engine().module<vt::TweenSystem>().tweenAlphaTo(std::move(*colour), 1.0f, 1.0f);
    } else {
        vt::logWarning("SpalshScreen: the logo '", logo->name(), "' has no sprite, renderer or 3D text to fade in");
    }
    vt::setScreenSleepTimeout(vt::kScreenNeverSleeps);
}

void SpalshScreen::onFrame() {
    const vt::Input& input = engine().module<vt::Input>();
    if (input.pointerHeld()) loadMenuLevel();
    if (input.keyHeld(vt::Key::Escape)) vt::requestQuit();
}

void SpalshScreen::loadMenuLevel() { engine().loadScene("MainMenu"); }

}  // namespace velotrax
