#pragma once
// Builders for the ride kit's 3D interface: panels, plates, texts and buttons laid out in canvas
// units (640 x 1136, origin at the canvas's centre, y up) in a corner of the world of their own,
// in front of one orthographic camera. A button is its face (a rounded mesh with the panel's
// released texture) and a box collider on an object named as the menus test it, with a rim and a
// caption as children that carry no collider, so a ray through any point of the face
// hits the button itself.
#include <string>

#include "content/ride_kit_art.h"
#include "platform/core/engine.h"
#include "platform/ui/text3d.h"

namespace vt {
class Camera;
class Renderer;
}  // namespace vt

namespace velotrax::content {

// Distances from the camera: a smaller layer is nearer.
namespace KitLayer {
inline constexpr float Back = 4, Plate = 3, Rim = 2.2f, Face = 2, Top = 1;
}

struct KitUi {
    vt::Engine& engine;
    RideKitArt& art;
    vt::Vec3 origin;      // the canvas centre's place in the world
    float unitsPerPixel;  // world units per canvas unit

    // A child of `parent` (or a root at the canvas point) at a canvas point and layer.
    vt::SceneObject& node(vt::SceneObject* parent, std::string name, vt::Vec2 at, float layer = 0) const;
    float units(float canvas) const { return canvas * unitsPerPixel; }
    vt::Vec2 units(vt::Vec2 canvas) const { return canvas * unitsPerPixel; }

    // The camera that shows this interface, drawn over cameras of a lower depth.
    vt::Camera& camera(std::string name, vt::SceneObject* parent, float depth) const;
};

struct KitButton {
    vt::SceneObject* object = nullptr;
    vt::Renderer* face = nullptr;
    vt::SceneObject* caption = nullptr;
};

struct ButtonStyle {
    vt::Vec2 size{360, 96};
    float radius = 30;
    vt::Color rim{0.06f, 0.07f, 0.12f, 1};
    float captionSize = 40;  // canvas units per line
    vt::Color captionColour{1, 1, 1, 1};
};

// A rounded plate (no collider) in one colour or shaded from top to bottom; see-through when the
// colour's alpha is below 1.
vt::SceneObject& plate(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, vt::Vec2 size,
                       float radius, vt::Color top, vt::Color bottom, float layer = KitLayer::Plate);
// A 3D text, `size` canvas units per line.
vt::Text3D& text(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, std::string words, float size,
                 vt::Color colour, vt::TextAnchor anchor = vt::TextAnchor::MiddleCentre);
// A flat picture (no collider) of `size` canvas units.
vt::SceneObject& picture(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, vt::Vec2 size,
                         std::shared_ptr<vt::Material> material, float layer = KitLayer::Face);
KitButton button(const KitUi& ui, vt::SceneObject& parent, std::string name, vt::Vec2 at, const ButtonLooks& looks,
                 const std::string& caption, const ButtonStyle& style = {});

// The scenes' world around the interface: a warm white sun, and the main camera (tagged as the
// main one) clearing to its own background.
vt::SceneObject& kitSun(vt::Engine& engine, vt::Vec3 euler, float intensity);
vt::Camera& kitMainCamera(vt::Engine& engine, vt::Vec3 position, vt::Vec3 euler, float fieldOfView, float farClip,
                          vt::Color background);

}  // namespace velotrax::content
