/*
 * Paints the road and sky pictures, builds meshes by size, and holds on to the results for later
 * callers. A mesh request goes through sized(), which looks it up by the exact bits of its
 * numbers, and on a miss through cached(), which looks in the render world's library by name and
 * runs the maker only if the name is absent. facade() goes straight to cached(), its floor list
 * having no fixed length. Sounds come by one of three routes in prepareSounds(), so
 * beginSoundsAside() and setSoundsHeard() have to be called before the sounds are first wanted.
 */
#include "content/ride_assets.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/constants.hpp>

#include "content/ride_values.h"
#include "platform/audio/synth.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace velotrax::content {
namespace {

// Every vehicle and coin group built asks for its meshes by these names, so the numbers are
// written straight into the name: to_chars' general form at six digits spells them as a default
// stream does.
std::string sizeKey(const char* shape, std::initializer_list<float> numbers) {
    std::string key = shape;
    char number[32];
    for (float n : numbers) {
        // 1.23456 becomes 1.235, so sizes that agree to the thousandth share one name, and with it
        // the first mesh made under it.
        const float rounded = std::round(n * 1000) / 1000;
        const auto written = std::to_chars(number, number + sizeof number, double(rounded), std::chars_format::general, 6);
        key += ' ';
        key.append(number, written.ptr);
    }
    return key;
}

// Asphalt with white edge lines and dashed lane dividers; one texture row period is one dash.
vt::Image roadImage(const RoadValues& road) {
    const int w = 256, h = 64;
    vt::Image img = vt::Image::filled(w, h, {0.22f, 0.22f, 0.24f, 1});
    // Grain so the scroll reads on screen.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The fixed seed gives the same grain on each run, and the multiplication is meant to
            // wrap at 32 bits. The top eight bits are used because the low bits of such a
            // generator repeat quickly; g lands between 0.2 and 0.26.
            seed = seed * 1664525u + 1013904223u;
            const float g = 0.2f + float(seed >> 24) / 255.0f * 0.06f;
            img.setPixel(x, y, {g, g, g + 0.01f, 1});
        }
    // World x 0 is the middle of the picture: on a road 16 wide, x = 4 gives (0.25 + 0.5) * 256,
    // column 192.
    auto column = [&](float worldX) { return int((worldX / road.width + 0.5f) * w); };
    auto paint = [&](float worldX, float halfWidth, bool dashed) {
        const int x0 = column(worldX - halfWidth), x1 = column(worldX + halfWidth);
        for (int y = 0; y < h; ++y) {
            // Rows 32 to 63 stay asphalt, which makes the gap after each dash when the picture
            // repeats.
            if (dashed && y >= h / 2) continue;
            for (int x = x0; x <= x1; ++x) img.setPixel(x, y, {0.95f, 0.95f, 0.92f, 1});
        }
    };
    const auto& lanes = road.trafficPositions;
    // The last position gets no lane of its own: five entries give four lanes, three dashed
    // dividers and two edges. With fewer than two entries no line is painted.
    const std::size_t used = lanes.size() > 1 ? lanes.size() - 1 : 0;
    for (std::size_t i = 0; i + 1 < used; ++i) paint((lanes[i] + lanes[i + 1]) / 2, 0.08f, true);
    if (used > 0) {
        // used > 0 means at least two entries, so lanes[1] exists. The first gap sets the width of
        // both outer lanes: positions -6 and -2 put the left edge line at -8.
        const float half = (lanes[1] - lanes[0]) / 2;
        paint(lanes[0] - half, 0.12f, false);
        paint(lanes[used - 1] + half, 0.12f, false);
    }
    return img;
}

// The sky's colour at the top fading to haze at the horizon, with soft cloud bands, and stars
// for a night.
vt::Image skyImage(const SkyValues& look) {
    const int w = 128, h = 64;
    vt::Image img = vt::Image::filled(w, h, {});
    uint32_t seed = 4242;
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / (h - 1);  // 0 at the top row
        for (int x = 0; x < w; ++x) {
            // Two sine waves multiplied, with the negative part cut off, give separate bands. They
            // thin out to nothing at the horizon, and look.clouds = 0 leaves a clear sky.
            const float cloud = std::max(0.0f, std::sin(x * 0.15f + y * 0.4f) * std::sin(x * 0.05f)) * (1 - t) * look.clouds;
            auto mix = [&](float a, float b) { return a + (b - a) * t + cloud; };
            vt::Color c{mix(look.top.r, look.horizon.r), mix(look.top.g, look.horizon.g), mix(look.top.b, look.horizon.b), 1};
            seed = seed * 1664525u + 1013904223u;
            if (look.stars && t < 0.55f && (seed >> 24) < 5) c = {0.9f, 0.9f, 1, 1};
            img.setPixel(x, y, c);
        }
    }
    return img;
}

}  // namespace

// The first colour given for a name stays: a later call with another colour gets the existing
// material. setLightsGlow() finds its materials by these same names.
std::shared_ptr<vt::Material> RideAssets::colour(const std::string& name, vt::Color c) {
    auto& slot = colours_[name];
    if (!slot) slot = std::make_shared<vt::Material>(name, c);
    return slot;
}

std::shared_ptr<vt::Material> RideAssets::road() {
    if (!road_) prepareTextures();
    return road_;
}
std::shared_ptr<vt::Material> RideAssets::sky(const SkyValues& look) {
    // Only the picture name is compared, so looks with different colours need different names.
    auto& slot = skies_[look.picture];
    if (!slot) {
        auto picture = std::make_shared<vt::Texture>(look.picture, skyImage(look));
        picture->mipmaps = false;  // stretched over the whole view, never reduced
        auto texture = engine_.module<vt::RenderWorld>().textures().add(look.picture, picture);
        slot = std::make_shared<vt::Material>(look.picture);
        // One layer: a second, slower copy blended over it washed the cloud bands out and cost the
        // software rasteriser a second read for every sky pixel.
        slot->setMainTexture(texture);
    }
    return slot;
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
    // One picture covers the width, and along a block it repeats as often as the tile length fits:
    // a block of 60 with tiles of 6 shows ten dashes per divider.
    road_->setTextureScale(vt::kMainTextureProperty, {1, roadValues.blockLength / roadValues.markingTileLength});


    sky(highwayValues().sky);
}

void RideAssets::prepareSounds() {
    if (sounds_) return;
    if (soundsAside_.valid()) {
        // get() blocks until the thread is done and may be called only once; the sounds_ check
        // above keeps a second call from reaching it.
        sounds_ = std::make_unique<RideSounds>(soundsAside_.get());
    } else if (soundsHeard_) {
        sounds_ = std::make_unique<RideSounds>(makeRideSounds());
    } else {
        // Has to stay alive until makeRideSounds() returns, so it is a named object and not a
        // temporary.
        const vt::synth::LengthsOnly lengthsOnly;
        sounds_ = std::make_unique<RideSounds>(makeRideSounds());
    }
}

void RideAssets::beginSoundsAside() {
    if (!sounds_ && !soundsAside_.valid()) soundsAside_ = makeRideSoundsAside();
}

const RideSounds& RideAssets::sounds() {
    prepareSounds();
    return *sounds_;
}

// Bounds are left as make() set them, so a maker has to take care of its own. seenArea() depends
// on this, its mesh having bounds but no vertices.
std::shared_ptr<const vt::Mesh> RideAssets::cached(const std::string& name, const std::function<vt::Mesh()>& make) {
    auto& meshes = engine_.module<vt::RenderWorld>().meshes();
    if (meshes.contains(name)) return meshes.find(name);
    vt::Mesh mesh = make();
    mesh.name = name;
    return meshes.add(name, std::make_shared<const vt::Mesh>(std::move(mesh)));
}

// Hashes the address of the shape's name, not its letters, to match the pointer comparison in
// operator==.
std::size_t RideAssets::SizedKeyHash::operator()(const SizedKey& key) const {
    std::size_t h = std::hash<const void*>()(key.shape) ^ key.count;
    for (uint32_t b : key.bits) h = h * 1099511628211ull ^ b;
    return h;
}

template <class Make>
std::shared_ptr<const vt::Mesh> RideAssets::sized(const char* shape, std::initializer_list<float> numbers, Make&& make) {
    // Unused bits stay zero and count is compared too, so {2} and {2, 0} remain different keys.
    SizedKey key{shape};
    for (float n : numbers) {
        if (key.count == key.bits.size()) return cached(sizeKey(shape, numbers), make);  // not kept: too many numbers
        std::memcpy(&key.bits[key.count++], &n, sizeof n);  // the web's library has no bit_cast yet
    }
    auto& slot = sized_[key];
    // The map can miss where the library hits: 1.0001 and 1.0002 have different bits, yet both are
    // spelled 1 and end up sharing one mesh.
    if (!slot) slot = cached(sizeKey(shape, numbers), make);
    return slot;
}

std::shared_ptr<const vt::Mesh> RideAssets::box(vt::Vec3 s) {
    return sized("box", {s.x, s.y, s.z}, [s] { return vt::shapes::box(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::cylinder(float r, float h, int segments) {
    return sized("cylinder", {r, h, float(segments)}, [=] { return vt::shapes::cylinder(r, h, segments); });
}
std::shared_ptr<const vt::Mesh> RideAssets::sphere(float r) {
    // The 6 and 10 are fixed, so the radius alone identifies the mesh; if they varied they would
    // have to join the key.
    return sized("sphere", {r}, [r] { return vt::shapes::sphere(r, 6, 10); });
}
std::shared_ptr<const vt::Mesh> RideAssets::wedge(vt::Vec3 s) {
    return sized("wedge", {s.x, s.y, s.z}, [s] { return vt::shapes::wedge(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::roof(vt::Vec3 s) {
    return sized("roof", {s.x, s.y, s.z}, [s] { return vt::shapes::roof(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::plane(vt::Vec2 s) {
    return sized("plane", {s.x, s.y}, [s] { return vt::shapes::plane(s); });
}
std::shared_ptr<const vt::Mesh> RideAssets::quad(vt::Vec2 s) {
    return sized("quad", {s.x, s.y}, [s] { return vt::shapes::quad(s); });
}
namespace {
// A shift leaves the normals as they are, but the bounds would still describe the mesh in its old
// place.
vt::Mesh shifted(vt::Mesh m, vt::Vec3 centre) {
    for (auto& p : m.positions) p += centre;
    m.recalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<const vt::Mesh> RideAssets::shiftedBox(vt::Vec3 s, vt::Vec3 c) {
    return sized("box at", {s.x, s.y, s.z, c.x, c.y, c.z}, [=] { return shifted(vt::shapes::box(s), c); });
}
std::shared_ptr<const vt::Mesh> RideAssets::groundSpot(vt::Vec3 c, vt::Vec2 radii) {
    return sized("spot", {c.x, c.y, c.z, radii.x, radii.y}, [=] {
        constexpr int kSides = 8;
        vt::Mesh m;
        // Vertex 0 is the centre and 1 to 8 are the rim, so the last triangle wraps round to 0, 8,
        // 1.
        m.positions.push_back(c);
        for (int k = 0; k < kSides; ++k) {
            const float a = glm::two_pi<float>() * float(k) / kSides;
            m.positions.push_back(c + vt::Vec3(radii.x * std::sin(a), 0, radii.y * std::cos(a)));
        }
        m.normals.assign(kSides + 1, vt::Vec3(0, 1, 0));
        m.uvs.assign(kSides + 1, vt::Vec2(0.5f));
        // Rising angle, from +z towards +x: wound as mesh.h asks for a face whose outside is +y.
        for (uint32_t k = 0; k < kSides; ++k) m.indices.insert(m.indices.end(), {0, 1 + k, 1 + (k + 1) % kSides});
        m.recalculateBounds();
        return m;
    });
}

std::shared_ptr<const vt::Mesh> RideAssets::seenArea(const vt::Aabb& area) {
    return sized("seen area", {area.min.x, area.min.y, area.min.z, area.max.x, area.max.y, area.max.z}, [&] {
        vt::Mesh m;
        m.bounds = area;
        return m;
    });
}

std::shared_ptr<const vt::Mesh> RideAssets::facade(float length, float floorHeight, const std::vector<int>& floors) {
    std::string key = sizeKey("facade", {length, floorHeight});
    for (int f : floors) key += " " + std::to_string(f);
    return cached(key, [&] {
        vt::Mesh m;
        const float z0 = -length / 2, z1 = length / 2;
        for (int f : floors) {
            // A band takes 0.45 to 0.9 of its floor: floor 2 at a height of 3 runs from 7.35 to
            // 8.7.
            const float y0 = (float(f) + 0.45f) * floorHeight, y1 = (float(f) + 0.9f) * floorHeight;
            const auto base = uint32_t(m.positions.size());
            // Wound as mesh.h asks for a face whose outside is -x.
            m.positions.insert(m.positions.end(), {{0, y0, z0}, {0, y1, z0}, {0, y1, z1}, {0, y0, z1}});
            m.normals.insert(m.normals.end(), 4, vt::Vec3(-1, 0, 0));
            m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
            m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        m.recalculateBounds();
        return m;
    });
}

std::shared_ptr<const vt::Mesh> RideAssets::hill(float size) {
    return sized("hill", {size}, [size] {
        // Half the square's diagonal: a side of 10 gives a hill about 7.07 high and 14.14 wide.
        const float half = size / std::sqrt(2.0f);
        vt::Mesh m;
        // Wound as mesh.h asks for a face whose outside is -z.
        m.positions = {{-half, 0, 0}, {0, half, 0}, {half, 0, 0}};
        m.normals.assign(3, vt::Vec3(0, 0, -1));
        m.uvs = {{0, 0}, {0.5f, 1}, {1, 0}};
        m.indices = {0, 1, 2};
        m.recalculateBounds();
        return m;
    });
}

// The materials are shared, so one change reaches each part that uses them. Names not yet made
// through colour() are skipped, so call this once the lights' materials exist.
void RideAssets::setLightsGlow(bool glow) {
    for (const char* name : {"headlight", "tail light"})
        if (auto it = colours_.find(name); it != colours_.end()) it->second->lit = !glow;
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
