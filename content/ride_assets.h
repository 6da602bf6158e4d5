#pragma once
// The ride's generated art and sound, made once per engine on first use and shared by every
// template and scene: coloured materials, sized meshes (kept in the render world's mesh library
// under names that say their shape and size), the road and sky textures, and the clips.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "content/ride_sounds.h"
#include "content/ride_values.h"

namespace vt {
class Renderer;
}

namespace velotrax::content {


class RideAssets : public vt::EngineModule {
public:
    explicit RideAssets(vt::Engine& engine) : engine_(engine) {}

    // A plain colour material, one per name.
    std::shared_ptr<vt::Material> colour(const std::string& name, vt::Color c);
    // Materials with generated textures.
    std::shared_ptr<vt::Material> road();
    std::shared_ptr<vt::Material> sky(const SkyValues& look);  // one per picture name

    std::shared_ptr<const vt::Mesh> box(vt::Vec3 size);
    std::shared_ptr<const vt::Mesh> cylinder(float radius, float height, int segments = 12);
    std::shared_ptr<const vt::Mesh> sphere(float radius);
    std::shared_ptr<const vt::Mesh> wedge(vt::Vec3 size);
    std::shared_ptr<const vt::Mesh> roof(vt::Vec3 size);
    std::shared_ptr<const vt::Mesh> plane(vt::Vec2 size);
    std::shared_ptr<const vt::Mesh> quad(vt::Vec2 size);
    // A box whose centre sits at `centre` in its object's space rather than at its origin: a
    // vehicle's hull stands on the road.
    std::shared_ptr<const vt::Mesh> shiftedBox(vt::Vec3 size, vt::Vec3 centre);
    // A flat eight-sided spot facing up, `radii` across x and z, centred at `centre`.
    std::shared_ptr<const vt::Mesh> groundSpot(vt::Vec3 centre, vt::Vec2 radii);
    // Nothing to draw, only bounds: gives an object the area in which it counts as seen.
    std::shared_ptr<const vt::Mesh> seenArea(const vt::Aabb& area);

    // A building's window bands, on the plane x = 0 facing -x: one per listed floor, `length`
    // long, in the upper half of each floor of `floorHeight`.
    std::shared_ptr<const vt::Mesh> facade(float length, float floorHeight, const std::vector<int>& floors);
    // A far hill: the part above the ground of a square of side `size` stood on a corner at the
    // origin, one triangle facing -z (the camera only ever sees it from the front).
    std::shared_ptr<const vt::Mesh> hill(float size);
    // Whether the vehicles' head and tail lights and the lamps give their own light (at night).
    void setLightsGlow(bool glow);

    const RideSounds& sounds();
    // Makes everything now (a background load spreads these over frames). Sounds begun aside are
    // waited for rather than made again.
    void prepareTextures();
    void prepareSounds();
    // Starts making the sounds on their own thread (once; nothing if they are made already): a
    // window begins them at launch so no frame of its own pays for them.
    void beginSoundsAside();
    // For a run that plays nothing (headless): sounds made from now on hold their lengths alone,
    // which is all such a run reads from them. Sounds begun aside keep their samples.
    void setSoundsHeard(bool heard) { soundsHeard_ = heard; }

private:
    std::shared_ptr<const vt::Mesh> cached(const std::string& name, const std::function<vt::Mesh()>& make);
    // Meshes made to a size are also kept by the exact numbers asked for: every vehicle and coin
    // group built asks for a dozen, and spelling out each name to find it was most of the asking.
    template <class Make>
    std::shared_ptr<const vt::Mesh> sized(const char* shape, std::initializer_list<float> numbers, Make&& make);
    struct SizedKey {
        const char* shape;  // a literal: the same name may come from two places, never two names from one
        std::array<uint32_t, 6> bits{};
        std::size_t count = 0;
        bool operator==(const SizedKey&) const = default;
    };
    struct SizedKeyHash {
        std::size_t operator()(const SizedKey& key) const;
    };
    std::unordered_map<SizedKey, std::shared_ptr<const vt::Mesh>, SizedKeyHash> sized_;

    vt::Engine& engine_;
    std::map<std::string, std::shared_ptr<vt::Material>> colours_;
    std::shared_ptr<vt::Material> road_;
    std::map<std::string, std::shared_ptr<vt::Material>> skies_;
    std::unique_ptr<RideSounds> sounds_;
    bool soundsHeard_ = true;
    // An async future: dropping it waits for its thread, which never outlives the assets.
    std::future<RideSounds> soundsAside_;
};

// A child object drawing one mesh with one material, placed in its parent's space.
vt::SceneObject& addPart(vt::Engine& engine, vt::SceneObject& parent, std::string name,
                         std::shared_ptr<const vt::Mesh> mesh, std::shared_ptr<vt::Material> material,
                         vt::Vec3 localPosition, vt::Vec3 localEuler = vt::Vec3(0));

}  // namespace velotrax::content
