#pragma once
// The bike selection panel: browses the bikes one at a time, shows each one's model, top speed
// and price, and leads to the buy popup (or the out-of-coins panel) for a locked bike and to
// environment selection for an owned one. The bike on show is the process-wide BIKEIndex.
// Ownership is the stored "isBIKE<n>Purchased" = 1 for n = 1..5; bike 0 is free.
#include <cstdint>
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
#include "platform/ui/text3d.h"

namespace vt {
class PreferencesStore;
}

namespace velotrax {

class BIKESelection : public vt::Behaviour {
public:
    BIKESelection();
    std::string_view typeName() const override { return "BIKESelection"; }

    static constexpr int kBikeCount = 6;

    // Designer values.
    vt::Ref<vt::Camera> uiCamera;
    std::vector<vt::Ref<vt::Renderer>> buttonRenders;  // "next", "previous", "play", "buyBIKE", "wwq"
    std::vector<std::shared_ptr<const vt::Texture>> buttonTexture;  // 0 released, 1 pressed
    std::optional<vt::RayHit> hit;
    vt::Ref<vt::SceneObject> buyButton;
    vt::Ref<vt::SceneObject> playButton;
    vt::Ref<vt::SceneObject> buyPopUp;
    vt::Ref<vt::SceneObject> outOfCoinsMenu;
    vt::Ref<vt::SceneObject> loadingLevelObj;  // the environment selection panel
    vt::Ref<vt::SceneObject> menuObj;          // the main menu panel
    static inline int32_t BIKEIndex = 0;
    std::vector<vt::Ref<vt::SceneObject>> BIKEMeshObjs;  // one display model per bike
    vt::Ref<vt::Text3D> BIKESpeedDisplayText;
    vt::Ref<vt::Text3D> BIKEPriceDisplayText;
    vt::Ref<vt::Text3D> headingText;

    static void resetProcessState();
    // The bike an environment scene rides: BIKEIndex when it is 0 or an owned bike 1..5,
    // otherwise 0 with a warning line.
    static int chosenBike(const vt::PreferencesStore& store);

    void MouseDown(vt::Vec3 position);
    void MouseUp(vt::Vec3 position);
    void showNextBIKE();
    void showPreviousBIKE();
    void showBIKEINFO();
    void purchaseBIKEs();

    void onEnabled() override;
    void onFrame() override;

private:
    OpeningFrame opening_;
};

}  // namespace velotrax
