/*
 * Lets the player choose an environment or go back. A press handles "BACK" and the scale punch; a
 * release looks the button up in kEnvironments and stores the scene name in the static levelName.
 * It then activates LadingSpin in this panel's place and loads no scene itself.
 */
#include "menus/levelSelection.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween_system.h"

namespace velotrax {

namespace {

struct Environment {
    std::string_view button;
    std::string_view scene;
};

// Matched by button name, so the row order is free; a fifth row needs the array size raised as
// well.
constexpr std::array<Environment, 4> kEnvironments = {{
    {"highway", "highWayGameplay"},
    {"city", "cityGameplay"},
    {"NightCity", "NightGameplay"},
    {"UrbanCity", "UrbanGameplay"},
}};

void punchScale(const vt::RayHit& hit) {
    if (!hit.collider) return;
    vt::tweenSystem().punch(hit.collider->object(), vt::PoseChannel::Scale, {1, 1, 0}, 0.3f);
}

}  // namespace

void levelSelection::resetProcessState() { levelName.clear(); }

void levelSelection::onEnabled() { opening_.mark(engine()); }

void levelSelection::onFrame() {
    if (opening_.isNow(engine())) return;
    const vt::Input& input = engine().module<vt::Input>();
    const vt::Vec3 pointer(input.pointerPosition(), 0);
    if (input.pointerWentDown()) MouseDown(pointer);
    // "BACK" may have closed the panel on the press, and a release in the same frame must not
    // choose an environment behind it.
    if (!isActiveAndEnabled()) return;
    if (input.pointerWentUp()) MouseUp(pointer);
}

void levelSelection::MouseDown(vt::Vec3 position) {
    hit = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    if (!hit) return;
    playClickSound();
    const std::string name = pickedName(*hit);
    if (name == "BACK") {
        // Back goes on the press, before the finger is lifted.
        BIKESelection->setActive(true);
        object().setActive(false);
    } else if (name == "dayLight" || name == "Sunny") {
        punchScale(*hit);
    }
}

void levelSelection::MouseUp(vt::Vec3 position) {
    hit = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    if (!hit) return;
    const std::string name = pickedName(*hit);
    // Reached when the press did not land on "BACK" but the release did, as after sliding onto it;
    // the button only punches and the panel stays.
    if (name == "BACK") {
        punchScale(*hit);
        return;
    }
    for (const Environment& environment : kEnvironments) {
        if (name != environment.button) continue;
        // Stored before LadingSpin is activated, so the name is in place by then: "highway" gives
        // "highWayGameplay".
        levelName = std::string(environment.scene);
        LadingSpin->setActive(true);
        object().setActive(false);
        return;
    }
}

}  // namespace velotrax
