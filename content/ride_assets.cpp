#include "content/ride_assets.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "content/ride_values.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace velotrax::content {
namespace {

std::string sizeKey(const char* shape, std::initializer_list<float> numbers) {
    std::ostringstream out;
    out << shape;
    for (float n : numbers) out << ' ' << std::round(n * 1000) / 1000;
    return out.str();
}

// Asphalt with white edge lines and dashed lane dividers; one texture row period is one dash.
vt::Image roadImage(const RoadValues& road) {
    const int w = 256, h = 64;
    vt::Image img = vt::Image::filled(w, h, {0.22f, 0.22f, 0.24f, 1});
    // Grain so the scroll reads on screen.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const float g = 0.2f + float(seed >> 24) / 255.0f * 0.06f;
            img.setPixel(x, y, {g, g, g + 0.01f, 1});
        }
    auto column = [&](float worldX) { return int((worldX / road.width + 0.5f) * w); };
    auto paint = [&](float worldX, float halfWidth, bool dashed) {
        const int x0 = column(worldX - halfWidth), x1 = column(worldX + halfWidth);
        for (int y = 0; y < h; ++y) {
            if (dashed && y >= h / 2) continue;
            for (int x = x0; x <= x1; ++x) img.setPixel(x, y, {0.95f, 0.95f, 0.92f, 1});
        }
    };
    const auto& lanes = road.trafficPositions;
    const std::size_t used = lanes.size() > 1 ? lanes.size() - 1 : 0;
    for (std::size_t i = 0; i + 1 < used; ++i) paint((lanes[i] + lanes[i + 1]) / 2, 0.08f, true);
    if (used > 0) {
        const float half = (lanes[1] - lanes[0]) / 2;
        paint(lanes[0] - half, 0.12f, false);
        paint(lanes[used - 1] + half, 0.12f, false);
    }
    return img;
}

// Sky blue at the top fading to haze at the horizon, with soft cloud bands.
vt::Image skyImage() {
    const int w = 128, h = 64;
    vt::Image img = vt::Image::filled(w, h, {});
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / (h - 1);  // 0 at the top row
        for (int x = 0; x < w; ++x) {
            const float cloud = std::max(0.0f, std::sin(x * 0.15f + y * 0.4f) * std::sin(x * 0.05f)) * (1 - t) * 0.35f;
            img.setPixel(x, y, {0.35f + 0.4f * t + cloud, 0.55f + 0.3f * t + cloud, 0.9f + 0.05f * t + cloud, 1});
        }
    }
    return img;
}

}  // namespace

std::shared_ptr<vt::Material> RideAssets::colour(const std::string& name, vt::Color c) {
    auto& slot = colours_[name];
    if (!slot) slot = std::make_shared<vt::Material>(name, c);
    return slot;
}

std::shared_ptr<vt::Material> RideAssets::road() {
    if (!road_) prepareTextures();
    return road_;
}
// Plain: a grain over it was barely seen beside the road, and reading a picture for every grass
// pixel cost the software rasteriser 0.2 to 0.4 ms a frame.
std::shared_ptr<vt::Material> RideAssets::grass() { return colour("grass", {0.27f, 0.54f, 0.18f, 1}); }
std::shared_ptr<vt::Material> RideAssets::sky() {
    if (!sky_) prepareTextures();
    return sky_;
}

void RideAssets::prepareTextures() {
    if (road_) return;
    auto& textures = engine_.module<vt::RenderWorld>().textures();
    const RoadValues& roadValues = highwayValues().road;
    auto roadPicture = std::make_shared<vt::Texture>("road", roadImage(roadValues));
    // One level: seen this flat, the reduced copies smeared the far dashes into grey bands, and
    // picking a level for every few pixels was a large part of the software rasteriser's cost.
    roadPicture->mipmaps = false;
    auto roadTexture = textures.add("road", roadPicture);
    road_ = std::make_shared<vt::Material>("road");
    road_->setMainTexture(roadTexture);
    road_->setTextureScale(vt::kMainTextureProperty, {1, roadValues.blockLength / roadValues.markingTileLength});


    auto skyPicture = std::make_shared<vt::Texture>("sky", skyImage());
    skyPicture->mipmaps = false;  // stretched over the whole view, never reduced
    auto skyTexture = textures.add("sky", skyPicture);
    sky_ = std::make_shared<vt::Material>("sky");
    // One layer: a second, slower copy blended over it washed the cloud bands out and cost the
    // software rasteriser a second read for every sky pixel.
    sky_->setMainTexture(skyTexture);
}

void RideAssets::prepareSounds() {
    if (!sounds_) sounds_ = std::make_unique<RideSounds>(makeRideSounds());
}

const RideSounds& RideAssets::sounds() {
    prepareSounds();
    return *sounds_;
}

std::shared_ptr<const vt::Mesh> RideAssets::cached(const std::string& name, const std::function<vt::Mesh()>& make) {
    auto& meshes = engine_.module<vt::RenderWorld>().meshes();
    if (meshes.contains(name)) return meshes.find(name);
    vt::Mesh mesh = make();
    mesh.name = name;
    return meshes.add(name, std::make_shared<const vt::Mesh>(std::move(mesh)));
}

std::shared_ptr<const vt::Mesh> RideAssets::box(vt::Vec3 s) {
    return cached(sizeKey("box", {s.x, s.y, s.z}), [s] { return vt::shapes::box(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::cylinder(float r, float h, int segments) {
    return cached(sizeKey("cylinder", {r, h, float(segments)}), [=] { return vt::shapes::cylinder(r, h, segments); });
}
std::shared_ptr<const vt::Mesh> RideAssets::sphere(float r) {
    return cached(sizeKey("sphere", {r}), [r] { return vt::shapes::sphere(r, 6, 10); });
}
std::shared_ptr<const vt::Mesh> RideAssets::wedge(vt::Vec3 s) {
    return cached(sizeKey("wedge", {s.x, s.y, s.z}), [s] { return vt::shapes::wedge(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::plane(vt::Vec2 s) {
    return cached(sizeKey("plane", {s.x, s.y}), [s] { return vt::shapes::plane(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::quad(vt::Vec2 s) {
    return cached(sizeKey("quad", {s.x, s.y}), [s] { return vt::shapes::quad(s); });
}
namespace {
vt::Mesh shifted(vt::Mesh m, vt::Vec3 centre) {
    for (auto& p : m.positions) p += centre;
    m.recalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<const vt::Mesh> RideAssets::shiftedBox(vt::Vec3 s, vt::Vec3 c) {
    return cached(sizeKey("box at", {s.x, s.y, s.z, c.x, c.y, c.z}), [=] { return shifted(vt::shapes::box(s), c); });
}
std::shared_ptr<const vt::Mesh> RideAssets::shiftedPlane(vt::Vec2 s, vt::Vec3 c) {
    return cached(sizeKey("plane at", {s.x, s.y, c.x, c.y, c.z}), [=] { return shifted(vt::shapes::plane(s), c); });
}

vt::SceneObject& addPart(vt::Engine& engine, vt::SceneObject& parent, std::string name,
                         std::shared_ptr<const vt::Mesh> mesh, std::shared_ptr<vt::Material> material,
                         vt::Vec3 localPosition, vt::Vec3 localEuler) {
    vt::SceneObject& part = engine.createObject(std::move(name), &parent);
    part.setLocalPosition(localPosition);
    part.setLocalEulerAngles(localEuler);
    part.add<vt::Renderer>(std::move(mesh), std::move(material));
    return part;
}

}  // namespace velotrax::content
