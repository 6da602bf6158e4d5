#pragma once
// The ride kit's main menu panel: five 3D buttons ("Play", "Store", "more", "RateUs", "Quit")
// found by the button pick. A press shows the pressed look; a release restores every button and
// acts on the button under the release. A release while the last GUI event is a drag is ignored.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "menus/ButtonPick.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace velotrax {

class MainMenu : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "MainMenu"; }

    // Designer values.
    vt::Ref<vt::Camera> uiCamera;
    std::vector<vt::Ref<vt::Renderer>> menuButtonRenders;            // "Play", "Store", "more", "RateUs", "Quit"
    std::vector<std::shared_ptr<const vt::Texture>> buttonTexture;  // 0 released, 1 pressed
    std::optional<vt::RayHit> hit;                                   // the last release's pick
    vt::Ref<vt::SceneObject> storeObject;                            // the power-up shop panel
    vt::Ref<vt::SceneObject> BIKESelection;                          // the bike selection panel

    // Screen position in pixels; z is ignored.
    void MouseDown(vt::Vec3 position);
    void MouseUp(vt::Vec3 position);

    void onEnabled() override;
    void onFrame() override;

private:
    OpeningFrame opening_;
    bool isDrag = false;
};

}  // namespace velotrax
