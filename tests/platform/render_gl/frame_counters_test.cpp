// What a frame asks of GL, as the drawer counts it: nothing unless asked; a steady frame sends a
// uniform only where its value changes; and still objects merged into one draw look exactly as
// when each is drawn on its own, mirrored ones too.
#include "gl_fixture.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace vt::testing {
namespace {

class FrameCounting : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        SceneObject& cam = engine->createObject("camera");
        cam.setTag(Camera::kMainTag);
        cam.setPosition({0, 3, -12});
        // Nothing filled in behind the scene: the fill's own colour would count as a change.
        cam.add<Camera>().backdropCoversView = true;
        SceneObject& sun = engine->createObject("sun");
        sun.setEulerAngles({40, 30, 0});
        sun.add<Light>();
        engine->module<RenderWorld>().environment().fog = true;
    }
    Renderer& add(const char* mesh, Vec3 at, Vec3 scale, std::shared_ptr<Material> material) {
        SceneObject& o = engine->createObject(mesh);
        o.setPosition(at);
        o.setLocalScale(scale);
        o.setEulerAngles({0, at.x * 10, 0});
        return o.add<Renderer>(engine->module<RenderWorld>().meshes().find(mesh), std::move(material));
    }
    gl::FrameCounters counted() {
        renderer->setCounting(true);
        engine->step(1.0f / 60);
        renderer->setCounting(false);
        return renderer->lastFrameCounters();
    }
};

TEST_F(FrameCounting, CountsOnlyWhenAsked) {
    add("box", {0, 0, 0}, {1, 1, 1}, std::make_shared<Material>("m", Color{1, 0, 0, 1}));
    engine->step(1.0f / 60);
    EXPECT_EQ(renderer->lastFrameCounters().glCalls, 0);
    const gl::FrameCounters c = counted();
    EXPECT_GE(c.draws, 1);
    EXPECT_GE(c.programSwitches, 1);
    EXPECT_GT(c.glCalls, c.draws + c.uniforms + c.programSwitches);
    // A frame drawn with counting off leaves the last count as it was.
    engine->step(1.0f / 60);
    EXPECT_EQ(renderer->lastFrameCounters().glCalls, c.glCalls);
}

TEST_F(FrameCounting, ASteadyFrameSendsOnlyUniformsThatChange) {
    auto texture = std::make_shared<Texture>("grain", Image::filled(4, 4, {0.8f, 0.8f, 0.8f, 1}));
    auto red = std::make_shared<Material>("red", Color{1, 0.2f, 0.2f, 1});
    auto blue = std::make_shared<Material>("blue", Color{0.2f, 0.2f, 1, 1});
    blue->setMainTexture(texture);
    // Forty copies of one mesh in two looks alternating with distance, half of them mirrored.
    for (int i = 0; i < 40; ++i)
        add("box", {float(i % 8) - 4, 0, float(i / 8) * 3}, {i % 4 < 2 ? 1.0f : -1.0f, 1, 1}, i % 2 ? red : blue);
    for (int i = 0; i < 3; ++i) counted();
    const gl::FrameCounters c = counted();
    EXPECT_EQ(c.uniformsToMissing, 0);
    // Two looks, each drawn plain and mirrored: four draws, and at most the colour and the
    // texture's placement change between them.
    EXPECT_LE(c.draws, 4);
    EXPECT_LE(c.uniforms, 2 * c.draws);
}

TEST_F(FrameCounting, AnUnchangedFrameInOneLookSendsNoUniform) {
    auto grey = std::make_shared<Material>("grey", Color{0.6f, 0.6f, 0.6f, 1});
    for (int i = 0; i < 12; ++i) add(i % 2 ? "sphere" : "box", {float(i % 4) * 2 - 3, 0, float(i / 4) * 3}, {1, 1, 1}, grey);
    for (int i = 0; i < 3; ++i) counted();
    EXPECT_EQ(counted().uniforms, 0);
}

TEST_F(FrameCounting, MergedStillObjectsLookAsDrawnOneByOne) {
    auto grey = std::make_shared<Material>("grey", Color{0.7f, 0.65f, 0.6f, 1});
    // Meshes of their own, one copy each: scaled boxes, a cylinder, a sphere, some mirrored.
    auto& world = engine->module<RenderWorld>();
    const char* meshes[] = {"box", "sphere", "cylinder"};
    for (int i = 0; i < 9; ++i) {
        Renderer& r = add(meshes[i % 3], {float(i % 3) * 2.5f - 2.5f, float(i / 3) * 1.5f - 0.5f, float(i % 2) * 2},
                          {i % 2 ? -1.0f : 1.0f, 1, 1}, grey);
        // Each its own mesh, as a building's walls are.
        auto own = std::make_shared<Mesh>(*world.meshes().find(meshes[i % 3]));
        r.setMesh(std::move(own));
    }
    const Image first = frame();  // none has been still for a frame yet: drawn one by one
    frame();
    renderer->setCounting(true);
    const Image merged = frame();
    renderer->setCounting(false);
    EXPECT_LE(renderer->lastFrameCounters().draws, 2);
    ASSERT_EQ(first.width, merged.width);
    int differing = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            if (!near(first.pixel(x, y), merged.pixel(x, y), 2.0f / 255)) ++differing;
    EXPECT_EQ(differing, 0);
    if (differing) save(merged, "merged"), save(first, "one-by-one");
}

// A GL function the drawer calls that the counting layer does not name would go uncounted.
TEST(FrameCounters, EveryGlFunctionTheDrawerCallsIsCounted) {
    const std::filesystem::path dir = std::filesystem::path(VT_SOURCE_DIR) / "platform/render/gl";
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string layer = read(dir / "gl_counters.h");
    std::set<std::string> counted;
    const std::regex defined(R"(#define (gl[A-Z]\w*)\()");
    for (std::sregex_iterator it(layer.begin(), layer.end(), defined), end; it != end; ++it) counted.insert((*it)[1]);
    ASSERT_GT(counted.size(), 20u);
    const std::regex called(R"(\b(gl[A-Z]\w*)\s*\()");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() == "gl_counters.h") continue;
        const std::string text = read(entry.path());
        ++files;
        for (std::sregex_iterator it(text.begin(), text.end(), called), end; it != end; ++it)
            EXPECT_TRUE(counted.count((*it)[1])) << (*it)[1] << " in " << entry.path().filename() << " is not counted";
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace vt::testing
