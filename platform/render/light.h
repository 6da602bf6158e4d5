#pragma once
// A light for the drawer: directional only (the game lights its roads with a sun). It shines
// along its object's forward axis.
#include "platform/core/object.h"

namespace vt {

enum class LightKind { Directional };

class Light : public Component {
public:
    LightKind kind = LightKind::Directional;
    Color colour{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    Vec3 direction() const { return object().forward(); }

protected:
    void onAttached() override;
    void onDetached() override;
};

}  // namespace vt
