/*
 * Builds the ride kit's flat interface out of scene objects in a patch of the world around the
 * kit's origin. The builders for plates, texts, pictures and buttons convert canvas units to world
 * units and place their object through the same node call, then hang a mesh, text or collider on
 * it. Meshes and the shared materials come from the art module, while each button makes its own
 * face material. The sun and main camera at the end work in plain world units and don't use the
 * canvas.
 */
#include "content/ride_kit_parts.h"

#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace velotrax::content {
namespace {

// How far in front of the interface the camera stands, and how deep it sees.
constexpr float kCameraDistance = 10, kCameraReach = 30;
// A button's collider is this deep (canvas units), around its face.
constexpr float kButtonDepth = 24;

}  // namespace

// With a parent, both the point and the layer are offsets from that parent, so layers add up down
// the tree: a child at layer 1 under an object at layer 2 ends at depth 3, behind it. Only a root
// is shifted by the origin.
vt::SceneObject& KitUi::node(vt::SceneObject* parent, std::string name, vt::Vec2 at, float layer) const {
    vt::SceneObject& o = engine.createObject(std::move(name), parent);
    const vt::Vec3 local(units(at), layer);
    if (parent)
        o.setLocalPosition(local);
    else
        o.setPosition(origin + local);
    return o;
}

vt::Camera& KitUi::camera(std::string name, vt::SceneObject* parent, float depth) const {
    vt::SceneObject& o = engine.createObject(std::move(name), parent);
    o.setPosition(origin + vt::Vec3(0, 0, -kCameraDistance));
    auto& cam = o.add<vt::Camera>();
    cam.orthographic = true;
    // Half the canvas height of 1136, so the view spans it from top to bottom.
    cam.orthographicSize = units(568);
    cam.nearClip = 0.1f;
    cam.farClip = kCameraReach;
    cam.depth = depth;
    // Clearing only depth keeps the picture that cameras of lower depth have already drawn.
    cam.clear = vt::CameraClear::DepthOnly;
    return cam;
}

vt::SceneObject& plate(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, vt::Vec2 size,
                       float radius, vt::Color top, vt::Color bottom, float layer) {
    vt::SceneObject& o = ui.node(&parent, std::move(name), at, layer);
    // The colour rides in the mesh; the material only says whether it blends.
    const float alpha = std::min(top.a, bottom.a);
    // Materials are kept one per name, so the blending and opaque kinds need separate names. The
    // 0.999 only switches blending on; the real alpha comes from the mesh colours.
    const std::string material = alpha < 1 ? "kit see-through" : "kit plain";
    o.add<vt::Renderer>(ui.art.roundedRect(ui.units(size), ui.units(radius), top, bottom),
                        ui.art.glowing(material, {1, 1, 1, alpha < 1 ? 0.999f : 1}));
    return o;
}

vt::Text3D& text(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, std::string words, float size,
                 vt::Color colour, vt::TextAnchor anchor) {
    vt::SceneObject& o = ui.node(&parent, std::move(name), at, KitLayer::Top);
    auto& t = o.add<vt::Text3D>(std::move(words));
    t.characterSize = ui.units(size) / float(t.fontSize);
    t.colour = colour;
    t.anchor = anchor;
    return t;
}

vt::SceneObject& picture(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, vt::Vec2 size,
                         std::shared_ptr<vt::Material> material, float layer) {
    vt::SceneObject& o = ui.node(&parent, std::move(name), at, layer);
    o.add<vt::Renderer>(ui.art.roundedRect(ui.units(size), 0), std::move(material));
    return o;
}

// The returned pointers don't own anything, and caption stays null when the caption text is empty.
KitButton button(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, const ButtonLooks& looks,
                 const std::string& caption, const ButtonStyle& style) {
    KitButton b;
    vt::SceneObject& o = ui.node(&parent, name, at, KitLayer::Face);
    b.object = &o;
    // Each button its own material, so a pressed look stays on the pressed one.
    auto face = std::make_shared<vt::Material>(name + " face");
    face->lit = false;
    // The first look is the released face; with no looks the face stays untextured.
    if (!looks.empty()) face->setMainTexture(looks.front());
    b.face = &o.add<vt::Renderer>(ui.art.roundedRect(ui.units(style.size), ui.units(style.radius)), face);
    auto& box = o.add<vt::BoxCollider>();
    box.setSize(vt::Vec3(ui.units(style.size), ui.units(kButtonDepth)));

    // A darker rim round the face, deeper below it, as if the button stood off the panel. (No
    // soft shadow under it: blending its pixels cost more than the rest of the button.)
    const float rim = 5;
    vt::SceneObject& edge = ui.engine.createObject("Rim", &o);
    // For a 360 x 96 face the rim is 370 x 110 and sits 4 lower, so it shows 3 above, 5 at each
    // side and 11 below.
    edge.setLocalPosition({0, ui.units(-4), KitLayer::Rim - KitLayer::Face});
    edge.add<vt::Renderer>(
        ui.art.roundedRect(ui.units(style.size + vt::Vec2(2 * rim, 2 * rim + 4)), ui.units(style.radius + rim)),
        ui.art.glowing("kit rim " + std::to_string(int(style.rim.r * 255)) + " " +
                           std::to_string(int(style.rim.g * 255)) + " " + std::to_string(int(style.rim.b * 255)),
                       style.rim));

    if (!caption.empty()) {
        vt::Text3D& t = text(ui, o, "Caption", {0, 2}, caption, style.captionSize, style.captionColour);
        // The text builder put the caption at layer 1 relative to the face, which is behind it. An
        // offset of 1 - 2 = -1 brings it in front.
        t.object().setLocalPosition({0, ui.units(2), KitLayer::Top - KitLayer::Face});
        b.caption = &t.object();
    }
    return b;
}

vt::SceneObject& kitSun(vt::Engine& e, vt::Vec3 euler, float intensity) {
    vt::SceneObject& s = e.createObject("Sun");
    s.setEulerAngles(euler);
    auto& light = s.add<vt::Light>();
    light.colour = {1, 0.97f, 0.92f, 1};
    light.intensity = intensity;
    return s;
}

vt::Camera& kitMainCamera(vt::Engine& e, vt::Vec3 position, vt::Vec3 euler, float fieldOfView, float farClip,
                          vt::Color background) {
    vt::SceneObject& cam = e.createObject("Main Camera");
    cam.setTag(vt::Camera::kMainTag);
    cam.setPosition(position);
    cam.setEulerAngles(euler);
    auto& camera = cam.add<vt::Camera>();
    camera.fieldOfView = fieldOfView;
    camera.farClip = farClip;
    // Unlike the interface camera, this one wipes the colour too, so it has to draw first.
    camera.clear = vt::CameraClear::Background;
    camera.background = background;
    return camera;
}

}  // namespace velotrax::content
