#pragma once
// Scrolls two texture properties of one of the renderer's materials. The offsets advance after
// every frame even while the renderer is switched off, and are written to the material only while
// it is on, so a renderer switched back on shows the advanced values at once.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace velotrax {

class uvscro : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "uvscro"; }

    // Designer values.
    int materialIndex = 0;
    vt::Vec2 uvAnimationRate{1, 0};
    vt::Vec2 uvAnimationRate2{1, 0};
    std::string textureName = "_MainTex";
    std::string textureName2 = "_MainTex";

    vt::Vec2 uvOffset{0, 0};
    vt::Vec2 uvOffset2{0, 0};

    void onAfterFrame() override;

private:
    bool reported_ = false;
};

}  // namespace velotrax
