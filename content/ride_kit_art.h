#pragma once
// The ride kit's generated look, made once per engine on first use and shared by its scenes: the
// buttons' released and pressed faces, rounded plates, the showroom's backdrop, the environment
// previews, the end-of-run screen's glow and sticker, the spinner and the splash pictures. Every
// picture is small (the software rasteriser reads each pixel it shows): rounded outlines are
// meshes, so one short gradient serves a button of any size.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace velotrax::content {

// A button's two faces, as the menus' behaviours take them: 0 released, 1 pressed.
using ButtonLooks = std::vector<std::shared_ptr<const vt::Texture>>;

// A landscape for an environment card: the sky's top and horizon, the ground, and what stands
// beside the road.
struct PreviewLook {
    vt::Color skyTop, skyHorizon, ground, road;
    enum class Skyline { Trees, Towers, LitTowers, Houses } skyline = Skyline::Trees;
    bool stars = false;
};

class RideKitArt : public vt::EngineModule {
public:
    explicit RideKitArt(vt::Engine& engine) : engine_(engine) {}

    // Released and pressed faces of a button in this colour, one pair per name.
    const ButtonLooks& buttonLooks(const std::string& name, vt::Color colour);
    // A picture painted once per name. Without mip levels it is read pixel for pixel (nearest),
    // which suits the pixel-art previews, always drawn larger than they are, and costs least.
    std::shared_ptr<const vt::Texture> picture(const std::string& name, const std::function<vt::Image()>& paint,
                                               bool mipmaps = true);
    // A material that gives its own light (the interface, backdrops, lamps), one per name. A colour
    // alpha below 1 makes it see-through.
    std::shared_ptr<vt::Material> glowing(const std::string& name, vt::Color colour,
                                          std::shared_ptr<const vt::Texture> texture = nullptr);
    // A lit material (the showroom's stand and props), one per name.
    std::shared_ptr<vt::Material> solid(const std::string& name, vt::Color colour);

    // A rectangle with round corners in the x-y plane facing -z (as a quad), centred; uvs span it.
    // With two colours, the top edge takes the first and the bottom edge the second.
    std::shared_ptr<const vt::Mesh> roundedRect(vt::Vec2 size, float radius);
    std::shared_ptr<const vt::Mesh> roundedRect(vt::Vec2 size, float radius, vt::Color top, vt::Color bottom);
    // A flat disc facing -z.
    std::shared_ptr<const vt::Mesh> disc(float radius, int sides = 24);
    // Rays of light facing -z round the middle, `colour` there fading out to their tips: only the
    // rays' own pixels are drawn, where a picture of them would blend every pixel of its square.
    std::shared_ptr<const vt::Mesh> rays(float radius, int count, vt::Color colour);
    // A floor facing up: `centre` under the middle, `pool` at `poolRadius`, `edge` at `radius`.
    std::shared_ptr<const vt::Mesh> litFloor(float poolRadius, float radius, vt::Color centre, vt::Color pool,
                                             vt::Color edge);
    // A quad facing -z whose colour runs from `top` to `bottom` (a backdrop wall).
    std::shared_ptr<const vt::Mesh> gradientQuad(vt::Vec2 size, vt::Color top, vt::Color bottom);

private:
    std::shared_ptr<const vt::Mesh> cached(const std::string& key, const std::function<vt::Mesh()>& make);

    vt::Engine& engine_;
    std::map<std::string, ButtonLooks> looks_;
    std::map<std::string, std::shared_ptr<const vt::Texture>> pictures_;
    std::map<std::string, std::shared_ptr<vt::Material>> materials_;
};

// Painters, each a small picture.
vt::Image paintButtonFace(vt::Color colour, bool pressed);
vt::Image paintPreview(const PreviewLook& look);
vt::Image paintGlow(vt::Color colour);     // soft rays around a bright middle, see-through
vt::Image paintSpinner(vt::Color colour);  // a ring with a tapering tail
vt::Image paintSticker();                  // a starburst badge reading "NEW"
vt::Image paintCoin();                     // a gold coin face with a star
vt::Image paintLogo();                     // the splash emblem: a wheel in motion
vt::Image paintVerticalGradient(int width, int height, vt::Color top, vt::Color bottom);

}  // namespace velotrax::content
