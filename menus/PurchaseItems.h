#pragma once
// The power-up shop: sells nitrous units (stored "NitrousCount", at most 100) and magnet levels
// (stored "MagnetCount", at most 4) for coins from the wallet, one per press, with no
// confirmation. Its pick casts without a distance limit.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "menus/ButtonPick.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/text3d.h"

namespace velotrax {

class PurchaseItems : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "PurchaseItems"; }

    static constexpr int32_t kNitrousLimit = 100;
    static constexpr int32_t kMagnetLimit = 4;

    // Designer values.
    vt::Ref<vt::Camera> Cam;
    int32_t NitrousCost = 200;
    int32_t MagnetCost = 1000;
    vt::Ref<vt::SceneObject> mainmenu;
    vt::Ref<vt::SceneObject> Storemenu;
    vt::Ref<vt::Text3D> NitrousCountTxt;
    vt::Ref<vt::SceneObject> MagnetPower1;
    vt::Ref<vt::SceneObject> MagnetPower2;
    vt::Ref<vt::SceneObject> MagnetPower3;
    vt::Ref<vt::SceneObject> MagnetPower4;
    vt::Ref<vt::Renderer> BuyNitrousRender;
    vt::Ref<vt::Renderer> BuyMagnetRender;
    vt::Ref<vt::Renderer> BackRender;
    std::vector<std::shared_ptr<const vt::Texture>> BuyNitrousTexture;  // 0 released, 1 pressed
    std::vector<std::shared_ptr<const vt::Texture>> BuyMagnetTexture;
    std::vector<std::shared_ptr<const vt::Texture>> BackTexture;

    void onStarted() override;
    void onEnabled() override;
    void onFrame() override;

private:
    OpeningFrame opening_;
    // Returns false when the rest of the frame's handling stops (nitrous at its limit).
    bool onRelease();
    void onPress();
    void buyMagnet();
    // The first k indicators on, the others off, for k = 0..4; any other k changes nothing.
    void showMagnetLevel(int32_t k);
};

}  // namespace velotrax
