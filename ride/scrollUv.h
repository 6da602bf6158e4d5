#pragma once
// Scrolls one texture of one material: after every frame the offset grows by the rate times the
// frame's game time, so it stands still while the game is paused. With no material set, the
// object's own renderer's instance material is taken when the behaviour starts.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace vt {
class Material;
}

namespace velotrax {

class scrollUv : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "scrollUv"; }

    // Designer values.
    vt::Vec2 uvAnimationRate{1, 0};
    std::string textureName = "_MainTex";
    std::shared_ptr<vt::Material> mat;

    vt::Vec2 uvOffset{0, 0};

    void onStarted() override;
    void onAfterFrame() override;
};

}  // namespace velotrax
