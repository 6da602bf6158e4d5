#pragma once
// The environment selection panel: a release on "highway", "city", "NightCity" or "UrbanCity"
// stores the scene to ride in levelName ("highWayGameplay", "cityGameplay", "NightGameplay" or
// "UrbanGameplay") and hands over to the loading spinner, which loads it. "BACK" returns to bike
// selection on the press. levelName survives scene loads.
#include <optional>
#include <string>
#include <string_view>

#include "menus/ButtonPick.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"
#include "platform/render/camera.h"

namespace velotrax {

class levelSelection : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "levelSelection"; }

    // Designer values.
    std::optional<vt::RayHit> hit;
    vt::Ref<vt::Camera> uiCamera;
    static inline std::string levelName;    // empty until a choice is made
    vt::Ref<vt::SceneObject> BIKESelection;  // the bike selection panel
    vt::Ref<vt::SceneObject> LadingSpin;     // the loading spinner

    static void resetProcessState();

    void MouseDown(vt::Vec3 position);
    void MouseUp(vt::Vec3 position);

    void onEnabled() override;
    void onFrame() override;

private:
    OpeningFrame opening_;
};

}  // namespace velotrax
