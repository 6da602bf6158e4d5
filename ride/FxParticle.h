#pragma once
// A popup and its glow: when started both grow to unit scale from the scale they have in the scene
// (the glow slowly over 3 s, the popup over 0.4 s with a slight overshoot); the glow then keeps
// spinning about its own z axis for as long as this behaviour is active.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class FxParticle : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "FxParticle"; }

    // Designer values.
    vt::Ref<vt::SceneObject> endPopup;  // the popup to grow into view
    vt::Ref<vt::SceneObject> fxEffect;  // the glow to grow and spin
    float fxSpeed = 50;                 // spin, degrees per second of game time

    void onStarted() override;
    void onFrame() override;
};

}  // namespace velotrax
