// The world as the cameras see it: sky, lit colours, fog, scrolling textures, letterbox bars.
#include "gl_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace vt::testing {
namespace {

class WorldDrawing : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        SceneObject& cam = engine->createObject("camera");
        cam.setTag(Camera::kMainTag);
        cam.setPosition({0, 2, -10});
        camera = &cam.add<Camera>();
        SceneObject& sun = engine->createObject("sun");
        sun.setEulerAngles({30, 0, 0});  // down and away from the camera
        sun.add<Light>();
        env().sky = {0.2f, 0.4f, 0.8f, 1};
    }
    Environment& env() { return engine->module<RenderWorld>().environment(); }
    Renderer& add(const char* name, const char* mesh, Vec3 at, Vec3 scale, Color colour) {
        SceneObject& o = engine->createObject(name);
        o.setPosition(at);
        o.setLocalScale(scale);
        return o.add<Renderer>(engine->module<RenderWorld>().meshes().find(mesh), std::make_shared<Material>(name, colour));
    }
    Color seen(const Image& img, Vec3 world) {
        const Vec2 p = project(world);
        return at(img, int(p.x), int(p.y));
    }
    // A camera drawn after the main one.
    Camera& laterCamera(Vec3 at, CameraClear clear) {
        SceneObject& o = engine->createObject("second camera");
        o.setPosition(at);
        Camera& c = o.add<Camera>();
        c.clear = clear;
        c.depth = 1;
        return c;
    }
    // An interface sprite, in canvas units.
    Sprite& panel(Vec2 centre, Vec2 size, Color colour) {
        SceneObject& o = engine->createObject("panel");
        o.setPosition({centre, 0});
        Sprite& s = o.add<Sprite>();
        s.size = size;
        s.colour = colour;
        return s;
    }
    Camera* camera = nullptr;
};

TEST_F(WorldDrawing, BoxOnPlaneUnderSkyWithBlackBars) {
    add("ground", "plane", {0, 0, 20}, {60, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    add("box", "box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    const Image img = frame();
    ASSERT_EQ(img.width, kDrawableWidth);
    ASSERT_EQ(img.height, kDrawableHeight);
    save(img, "world_box");

    const Color box = seen(img, {0, 1, -1});  // the face towards the camera
    EXPECT_GT(box.r, 0.8f);
    EXPECT_LT(box.g, 0.1f);
    EXPECT_LT(box.b, 0.1f);
    EXPECT_TRUE(near(at(img, kGameX + kGameWidth / 2, kGameHeight - 3), env().sky)) << "sky above";
    const Color ground = seen(img, {3, 0, 2});
    EXPECT_TRUE(near(Color{ground.g, ground.b, ground.r, 1}, ground, 0.05f)) << "grey stays grey";
    EXPECT_GT(ground.r, 0.2f);
    for (int y = 0; y < kDrawableHeight; y += 7)
        for (int x : {0, kGameX - 1, kGameX + kGameWidth, kDrawableWidth - 1})
            ASSERT_TRUE(near(at(img, x, y), {0, 0, 0, 1}, 0)) << "bar pixel " << x << "," << y;
}

// Under the cap the world is drawn smaller and scaled up, the interface at full size; lifting the
// cap again draws the world as before (its depth is not the smaller picture's).
TEST_F(WorldDrawing, CappedWorldIsScaledUpWhileTheInterfaceKeepsItsEdges) {
    add("ground", "plane", {0, 0, 20}, {60, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    add("box", "box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    const Color panelColour{0, 1, 0, 1};
    panel({160, 568}, {320, 1136}, panelColour);  // the left half of the canvas
    const Image full = frame();
    EXPECT_EQ(renderer->worldHeight(), kGameHeight);

    const std::size_t programs = gl::programsBuilt();
    renderer->setWorldMaxHeight(kGameHeight / 2);
    const Image capped = frame();
    save(capped, "world_capped");
    EXPECT_EQ(renderer->worldHeight(), kGameHeight / 2);
    EXPECT_EQ(renderer->worldWidth(), kGameWidth / 2);
    EXPECT_EQ(gl::programsBuilt(), programs) << "no program is built for the smaller world";
    ASSERT_EQ(capped.width, kDrawableWidth);

    // Away from edges the world looks the same; the panel's edge stays one pixel sharp.
    for (Vec3 p : {Vec3{0.5f, 1, -1}, Vec3{3, 0, 2}})
        EXPECT_TRUE(near(seen(capped, p), seen(full, p), 0.06f)) << p.x << "," << p.y << "," << p.z;
    EXPECT_TRUE(near(at(capped, kGameX + kGameWidth / 2 + 6, kGameHeight - 3), env().sky, 0.03f));
    for (int y = 10; y < kGameHeight; y += 37) {
        EXPECT_TRUE(near(at(capped, kGameX + kGameWidth / 2 - 1, y), panelColour, 0)) << "panel at row " << y;
        EXPECT_FALSE(near(at(capped, kGameX + kGameWidth / 2, y), panelColour, 0.2f)) << "world at row " << y;
        for (int x : {0, kGameX - 1, kGameX + kGameWidth, kDrawableWidth - 1})
            ASSERT_TRUE(near(at(capped, x, y), {0, 0, 0, 1}, 0)) << "bar pixel " << x << "," << y;
    }

    renderer->setWorldMaxHeight(0);
    frame();
    const Image again = frame();
    EXPECT_EQ(renderer->worldHeight(), kGameHeight);
    int differing = 0;
    for (std::size_t i = 0; i < again.rgba.size(); ++i) differing += again.rgba[i] != full.rgba[i];
    EXPECT_EQ(differing, 0) << "full size again draws what it drew before the cap";
}

// A menu's opaque backdrop over the whole game area: the world under it is not drawn at all,
// scaled or not, the bars stay black, and once the backdrop goes the world is as it was.
TEST_F(WorldDrawing, AnOpaqueBackdropOverTheWholeGameAreaLeavesTheWorldUndrawn) {
    add("ground", "plane", {0, 0, 20}, {60, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    add("box", "box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    renderer->setTimingPasses(true);
    for (const int cap : {0, kGameHeight / 2}) {
        SCOPED_TRACE(::testing::Message() << "world cap " << cap);
        renderer->setWorldMaxHeight(cap);
        frame();
        const Image open = frame();
        EXPECT_GT(renderer->lastPassTimes().worldPixels, 0);

        const Color backdropColour{0.3f, 0.1f, 0.6f, 1};
        Sprite& backdrop = panel({320, 568}, {640, 1136}, backdropColour);
        Sprite& veil = panel({320, 568}, {200, 200}, {1, 1, 1, 0.5f});
        const Image covered = frame();
        EXPECT_EQ(renderer->lastPassTimes().worldPixels, 0);
        EXPECT_EQ(renderer->lastPassTimes().stretchPixels, 0);
        int wrong = 0;
        for (int y = 0; y < kDrawableHeight; y += 3)
            for (int x = 0; x < kDrawableWidth; x += 3) {
                const bool inGame = x >= kGameX && x < kGameX + kGameWidth;
                // The veil is 50 pixels square at the game area's centre; its edges are left out.
                const int fromCentre = std::max(std::abs(x - (kGameX + kGameWidth / 2)), std::abs(y - kGameHeight / 2));
                if (inGame && fromCentre >= 23 && fromCentre <= 27) continue;
                const bool veiled = inGame && fromCentre < 23;
                const Color want = !inGame ? Color{0, 0, 0, 1} : veiled ? Color{0.65f, 0.55f, 0.8f, 1} : backdropColour;
                wrong += !near(at(covered, x, y), want, 0.02f);
            }
        EXPECT_EQ(wrong, 0);

        backdrop.object().setActive(false);
        veil.object().setActive(false);
        frame();
        const Image again = frame();
        EXPECT_GT(renderer->lastPassTimes().worldPixels, 0);
        int differing = 0;
        for (std::size_t i = 0; i < again.rgba.size(); ++i) differing += again.rgba[i] != open.rgba[i];
        EXPECT_EQ(differing, 0) << "the world comes back as it was";
    }
}

// A window without a depth buffer of its own gets its world drawn into a picture with one, at the
// game area's size, and copied over: nearer things still hide farther ones, the interface over it.
class DepthlessWindow : public WorldDrawing {
protected:
    static void SetUpTestSuite() { openWindow(0); }
};

TEST_F(DepthlessWindow, DrawsItsWorldThroughAPictureOfItsOwn) {
    GLint kind = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
    if (kind != GL_NONE) GTEST_SKIP() << "the driver gave the window a depth buffer anyway";
    add("ground", "plane", {0, 0, 20}, {60, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    add("far box", "box", {0.5f, 1, 6}, {4, 4, 4}, {0, 0, 1, 1});
    add("box", "box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    const Color panelColour{0, 1, 0, 1};
    panel({160, 568}, {320, 1136}, panelColour);  // the left half of the canvas
    frame();
    const Image img = frame();
    save(img, "world_without_window_depth");
    EXPECT_EQ(renderer->worldHeight(), kGameHeight);
    EXPECT_TRUE(near(seen(img, {0.5f, 1, -1}), {1, 0, 0, 1}, 0.2f)) << "the near box hides the far one";
    EXPECT_TRUE(near(seen(img, {1.8f, 2.5f, 4}), {0, 0, 1, 1}, 0.35f)) << "the far box beside it";
    EXPECT_TRUE(near(at(img, kGameX + kGameWidth / 2 - 1, 100), panelColour, 0)) << "the panel over the world";
    EXPECT_TRUE(near(at(img, kGameX + kGameWidth / 2 + 6, kGameHeight - 3), env().sky)) << "sky above";
}

// Mip levels are made as the 2 x 2 mean of the level above, down to one texel, odd sides included.
TEST_F(WorldDrawing, PicturesGetEveryMipLevelAsTheMeanOfTheLevelAbove) {
    Image img = Image::filled(5, 3, {0, 0, 0, 1});
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) img.setPixel(x, y, {(x + y) % 2 ? 1.0f : 0.0f, x < 2 ? 1.0f : 0.0f, 0.2f, 1});
    const GLuint id = gl::uploadImage(img, false, true, 0, gl::Reduction::NearestLevel);
    GLint maxLevel = -1, width1 = 0, height1 = 0, width2 = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &height1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &width2);
    EXPECT_EQ(maxLevel, 2);
    EXPECT_EQ(width1, 2);
    EXPECT_EQ(height1, 1);
    EXPECT_EQ(width2, 1);
    std::vector<uint8_t> level(2 * 1 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    // Rows are uploaded bottom first: level 1's row is the mean of the picture's rows 2 and 1.
    EXPECT_EQ(level[0], 128) << "red: two of four texels";
    EXPECT_EQ(level[1], 255) << "green: columns 0 and 1";
    EXPECT_EQ(level[4 + 1], 0) << "green: columns 2 and 3";
    EXPECT_NEAR(level[2], 51, 1);
    EXPECT_EQ(level[3], 255);
    glDeleteTextures(1, &id);
}

TEST_F(WorldDrawing, FogPullsFarObjectsTowardItsColourButNotTheBackdrop) {
    env().fog = true;
    env().fogColour = {0, 1, 0, 1};
    env().fogStart = 12;
    env().fogEnd = 60;
    add("near", "box", {-1.5f, 2, 0}, {1, 1, 1}, {1, 0, 1, 1});
    add("far", "box", {1.5f, 2, 25}, {3, 3, 3}, {1, 0, 1, 1});
    add("backdrop", "quad", {0, 20, 200}, {400, 20, 1}, {1, 0, 1, 1});
    const Image img = frame();
    save(img, "world_fog");
    const Color nearC = seen(img, {-1.5f, 2, -0.5f}), farC = seen(img, {1.5f, 2, 23.5f}), back = seen(img, {0, 20, 200});
    EXPECT_LT(nearC.g, 0.05f) << "inside the fog's start";
    EXPECT_GT(farC.g, 0.3f) << "part way to the fog colour";
    EXPECT_GT(farC.r, 0.3f) << "but not all the way";
    EXPECT_TRUE(near(back, {1, 0, 1, 1})) << "scenery beyond the fog keeps its own colour, unlit";
}

TEST_F(WorldDrawing, BackdropDrawnLastStaysBehindTheScenery) {
    env().fog = true;
    env().fogStart = 50;
    env().fogEnd = 150;
    // First in the scene, but drawn after everything nearer so it only fills what is left.
    add("backdrop", "quad", {0, 10, 200}, {400, 40, 1}, {0, 0, 1, 1});
    add("ground", "plane", {0, 0, 20}, {60, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    add("post", "box", {0, 3, 30}, {2, 6, 2}, {1, 0, 0, 1});
    const Image img = frame();
    save(img, "world_backdrop_last");
    const Color post = seen(img, {0, 5, 29});
    EXPECT_GT(post.r, 0.4f);
    EXPECT_LT(post.b, 0.2f) << "the post in front of the backdrop";
    EXPECT_TRUE(near(seen(img, {-30, 25, 200}), {0, 0, 1, 1})) << "the backdrop where nothing is in front";
}

TEST_F(WorldDrawing, TextureOffsetMovesTheTexture) {
    // Red on the left half, blue on the right, sharp and repeating.
    Image pixels = Image::filled(4, 1, {1, 0, 0, 1});
    pixels.setPixel(2, 0, {0, 0, 1, 1});
    pixels.setPixel(3, 0, {0, 0, 1, 1});
    auto texture = std::make_shared<Texture>("halves", pixels);
    texture->filter = TextureFilter::Nearest;
    Renderer& r = add("sign", "quad", {0, 2, 0}, {4, 4, 1}, {1, 1, 1, 1});
    r.material()->setMainTexture(texture);
    const Vec3 leftQuarter{-1, 2, 0};

    Color c = seen(frame(), leftQuarter);
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.b, 0.1f);
    r.material()->setTextureOffset(kMainTextureProperty, {0.5f, 0});
    c = seen(frame(), leftQuarter);
    EXPECT_LT(c.r, 0.1f);
    EXPECT_GT(c.b, 0.5f);
    r.material()->setTextureScale(kMainTextureProperty, {2, 1});  // twice across: left quarter is blue again
    r.material()->setTextureOffset(kMainTextureProperty, {0, 0});
    c = seen(frame(), {-1.5f, 2, 0});
    EXPECT_GT(c.r, 0.5f);
    c = seen(frame(), {-0.5f, 2, 0});
    EXPECT_GT(c.b, 0.5f);
}

// A picture uploaded in the middle of the world must not leave another in a texture unit the
// drawer believes still holds what it bound there.
TEST_F(WorldDrawing, TwoPictureMaterialsKeepTheirPicturesWhenOneIsUploadedMidFrame) {
    auto solid = [](const char* name, Color c) { return std::make_shared<Texture>(name, Image::filled(2, 2, c)); };
    const auto blue = solid("blue", {0, 0, 1, 1});
    Renderer& nearer = add("near", "quad", {-1.2f, 2, 0}, {2, 2, 1}, {1, 1, 1, 1});
    nearer.material()->setMainTexture(solid("red", {1, 0, 0, 1}));
    nearer.material()->setTexture("_Second", blue);
    Renderer& farther = add("far", "quad", {1.2f, 2, 0.5f}, {2, 2, 1}, {1, 1, 1, 1});
    farther.material()->setMainTexture(solid("green", {0, 1, 0, 1}));
    farther.material()->setTexture("_Second", blue);
    const Image img = frame();
    // Each is half its own picture and half blue (the second picture's weight), dimmed alike by the light.
    const Color a = seen(img, {-1.2f, 2, 0}), b = seen(img, {1.2f, 2, 0.5f});
    EXPECT_GT(a.r, 0.1f);
    EXPECT_NEAR(a.r, a.b, 0.03f) << "near: red and blue";
    EXPECT_LT(a.g, 0.03f);
    EXPECT_GT(b.g, 0.1f);
    EXPECT_NEAR(b.g, b.b, 0.03f) << "far: green and blue";
    EXPECT_LT(b.r, 0.03f);
}

TEST_F(WorldDrawing, CameraClearModes) {
    camera->viewport = {0, 0, 1, 0.5f};  // the lower half only
    camera->clear = CameraClear::Background;
    camera->background = {1, 1, 0, 1};
    SceneObject& top = engine->createObject("top");
    Camera& second = top.add<Camera>();
    second.viewport = {0, 0.5f, 1, 0.5f};
    second.clear = CameraClear::Sky;
    second.depth = 1;
    const Image img = frame();
    EXPECT_TRUE(near(at(img, kGameX + 10, 10), {1, 1, 0, 1}));
    EXPECT_TRUE(near(at(img, kGameX + 10, kGameHeight - 10), env().sky));
}

// Later cameras look at their own boxes far off to the side, placed as the main camera sees the
// red box: `centre` is where a camera sees its far box over the red one, `side` where it sees its
// near box over the far one.
class LayeredCameras : public WorldDrawing {
protected:
    void SetUp() override {
        later_ = 0;
        WorldDrawing::SetUp();
        if (IsSkipped()) return;
        add("red", "box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    }
    void addCamera(CameraClear clear, Color far, const Color* nearer) {
        const float x = 100.0f * float(++later_);
        SceneObject& o = engine->createObject("later camera");
        o.setPosition({x, 2, -10});
        Camera& c = o.add<Camera>();
        c.clear = clear;
        c.depth = float(later_);
        add("far", "box", {x, 1, 20}, {12, 12, 1}, far);
        if (nearer) add("near", "box", {x + 1.5f, 1, 10}, {2, 2, 2}, *nearer);
    }
    void restart() {
        TearDown();
        SetUp();
    }
    const Vec3 centre{0, 1, -1}, side{1.5f, 1, 9};
    int later_ = 0;
};

TEST_F(LayeredCameras, ACameraClearingOnlyDepthDrawsOverTheEarlierOnesAndOneClearingNothingSharesTheirDepth) {
    const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    struct Case {
        CameraClear clear;
        Color centre, side;
    };
    for (const Case k : {Case{CameraClear::DepthOnly, green, blue}, Case{CameraClear::Nothing, red, red}}) {
        restart();
        addCamera(k.clear, green, &blue);
        for (int pass = 0; pass < 2; ++pass) {  // the second frame starts from what the first left set
            const Image img = frame();
            EXPECT_TRUE(near(seen(img, centre), k.centre, 0.15f)) << "clear " << int(k.clear) << " pass " << pass;
            EXPECT_TRUE(near(seen(img, side), k.side, 0.15f)) << "clear " << int(k.clear) << " pass " << pass;
        }
    }
}

TEST_F(LayeredCameras, EachOfManyDepthClearingCamerasDrawsOverAllBeforeIt) {
    const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
    for (const int cameras : {2, 3, 12}) {  // twelve is more than the depth range is cut into
        restart();
        for (int i = 1; i < cameras; ++i) addCamera(CameraClear::DepthOnly, green, &blue);
        addCamera(CameraClear::DepthOnly, yellow, nullptr);
        const Image img = frame();
        EXPECT_TRUE(near(seen(img, centre), yellow, 0.15f)) << cameras << " cameras";
        EXPECT_TRUE(near(seen(img, side), yellow, 0.15f)) << cameras << " cameras: the last one's far box hides the nearer ones before it";
    }
}

// Depth that earlier frames left must never hide what a later one draws, however many frames go
// by and however many cameras take slices of the depth range: a box taken away shows the wall
// behind it, an opaque panel's marks go with the panel, and the sky shows wherever nothing is.
// Kept depth must draw what clearing every frame draws.
TEST_F(WorldDrawing, DepthLeftByEarlierFramesNeverHidesWhatALaterOneDraws) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    for (const bool keep : {true, false}) {
        TearDown();
        SetUp();
        GlRendererSettings settings;
        settings.keepDepthBetweenFrames = keep;
        useRenderer(settings);
        add("wall", "box", {0, 1, 20}, {40, 6, 1}, green);  // sky above it
        SceneObject& box = add("box", "box", {0, 1, 0}, {2, 2, 2}, red).object();
        // A second camera looking at nothing: it only takes a slice of the depth range.
        SceneObject& second = laterCamera({500, 2, -10}, CameraClear::DepthOnly).object();
        SceneObject& leftHalf = panel({160, 568}, {320, 1136}, blue).object();
        const Vec3 left{-0.5f, 1, -1}, right{0.5f, 1, -1};
        for (int i = 0; i < 24; ++i) {
            const bool boxShown = i % 2 == 0, panelShown = i % 3 == 0;
            box.setActive(boxShown);
            leftHalf.setActive(panelShown);
            second.setActive(i % 8 < 5);
            const Image img = frame();
            const Color under = boxShown ? red : green;
            EXPECT_TRUE(near(seen(img, left), panelShown ? blue : under, 0.15f)) << "keep " << keep << " frame " << i;
            EXPECT_TRUE(near(seen(img, right), under, 0.15f)) << "keep " << keep << " frame " << i;
            const Color topLeft = at(img, kGameX + kGameWidth / 4, kGameHeight - 3);
            const Color topRight = at(img, kGameX + 3 * kGameWidth / 4, kGameHeight - 3);
            EXPECT_TRUE(near(topLeft, panelShown ? blue : env().sky)) << "keep " << keep << " frame " << i;
            EXPECT_TRUE(near(topRight, env().sky)) << "keep " << keep << " frame " << i;
        }
    }
}

// A camera whose scene covers its view has nothing filled in behind the world where that fill
// costs a pass over the whole view (depth kept between frames, as on the software rasteriser): a
// pixel left uncovered keeps the last frame's colour, the sign that the fill was left out. A
// drawer that clears every frame (as on a graphics chip, where the clear is free) still shows
// the sky there.
TEST_F(WorldDrawing, ACameraWhoseSceneCoversItsViewHasNothingFilledInBehind) {
    const Color red{1, 0, 0, 1};
    struct Case {
        bool keepDepth, covers, skyShows;
    };
    for (const Case k : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        TearDown();
        SetUp();
        GlRendererSettings settings;
        settings.keepDepthBetweenFrames = k.keepDepth;
        useRenderer(settings);
        camera->backdropCoversView = k.covers;
        SceneObject& wall = add("wall", "box", {0, 1, 20}, {400, 400, 1}, red).object();
        EXPECT_TRUE(near(seen(frame(), {0, 1, 19}), red, 0.15f));
        wall.setActive(false);
        const Color after = seen(frame(), {0, 1, 19});
        EXPECT_EQ(near(after, env().sky), k.skyShows) << "keep depth " << k.keepDepth << ", covers " << k.covers;
        EXPECT_EQ(near(after, red, 0.15f), !k.skyShows) << "keep depth " << k.keepDepth << ", covers " << k.covers;
    }
}

// The interface stays over everything however the cameras after the first clear: a camera that
// clears its colour must not wipe an opaque panel, one that takes a depth slice must not draw over it.
TEST_F(WorldDrawing, OpaquePanelsStayOverWhatLaterCamerasClearAndDraw) {
    const Color panelColour{0, 0, 1, 1}, magenta{1, 0, 1, 1};
    for (const CameraClear clear : {CameraClear::Background, CameraClear::DepthOnly, CameraClear::Nothing}) {
        TearDown();
        SetUp();
        add("box", "box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
        laterCamera({0, 2, -10}, clear).background = magenta;
        panel({160, 568}, {320, 1136}, panelColour);  // the left half of the canvas
        const Image img = frame();
        const Vec2 p = project({-0.5f, 1, -1});  // the box's face, under the panel
        EXPECT_TRUE(near(at(img, int(p.x), int(p.y)), panelColour, 0.01f)) << "clear " << int(clear);
        EXPECT_TRUE(near(at(img, kGameX + 4, kGameHeight / 2), panelColour, 0.01f)) << "clear " << int(clear);
    }
}

TEST_F(WorldDrawing, ADistantMeshDrawsOnlyBeyondItsDistance) {
    // The same box twice, red near and green far, told apart by their corners' colours.
    auto painted = [&](Color c) {
        auto m = std::make_shared<Mesh>(*engine->module<RenderWorld>().meshes().find("box"));
        m->colours.assign(m->positions.size(), c);
        return std::shared_ptr<const Mesh>(m);
    };
    Renderer& r = add("box", "box", {0, 1, 0}, {2, 2, 2}, {1, 1, 1, 1});
    r.setMesh(painted({1, 0, 0, 1}));
    r.setDistantMesh(painted({0, 1, 0, 1}), 20);
    struct Case {
        float cameraZ;
        bool distant;
    };
    for (const Case k : {Case{-10, false}, Case{-40, true}, Case{-15, false}}) {
        camera->object().setPosition({0, 2, k.cameraZ});
        const Color c = seen(frame(), {0, 1, -1});
        EXPECT_EQ(c.g > 0.5f, k.distant) << "camera at z " << k.cameraZ;
        EXPECT_EQ(c.r > 0.5f, !k.distant) << "camera at z " << k.cameraZ;
    }
    r.setDistantMesh(nullptr, 20);
    camera->object().setPosition({0, 2, -40});
    EXPECT_GT(seen(frame(), {0, 1, -1}).r, 0.5f) << "without a distant mesh the mesh draws at any distance";
}

// The world skips the pixels an opaque panel will cover; nothing else may change.
TEST_F(WorldDrawing, OpaquePanelsHideTheWorldBeneathAndLeaveTheRestAsItWas) {
    add("ground", "plane", {0, 0, 20}, {60, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    add("near box", "box", {0.5f, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    add("far box", "box", {0, 2, 6}, {8, 4, 2}, {0, 1, 0, 1});
    add("glass", "box", {-0.5f, 1.5f, -3}, {2, 1, 0.2f}, {1, 1, 1, 0.5f});
    laterCamera({0, 2, -10}, CameraClear::DepthOnly);
    // An opaque panel over the left half, a see-through one over part of it.
    Sprite& opaque = panel({160, 568}, {320, 1136}, {0, 0, 1, 1});
    Sprite& veil = panel({160, 300}, {200, 200}, {1, 1, 1, 0.5f});
    // And a band across the bottom.
    Sprite& band = panel({320, 50}, {640, 100}, {1, 1, 0, 1});
    renderer->setTimingPasses(true);
    // At full size the world skips the panels' pixels by depth; drawn apart, its stretch leaves
    // out what they hide.
    for (const int cap : {0, kGameHeight / 2}) {
        SCOPED_TRACE(::testing::Message() << "world cap " << cap);
        renderer->setWorldMaxHeight(cap);
        for (Sprite* s : {&opaque, &veil, &band}) s->object().setActive(false);
        frame();
        const Image before = frame();
        for (Sprite* s : {&opaque, &veil, &band}) s->object().setActive(true);
        const Image after = frame();
        save(after, cap ? "world_under_panels_stretched" : "world_under_panels");
        const int bandRows = int(std::lround(100.0f * kGameHeight / 1136));
        // The stretch covers the bounds of what is left: the right half above the band.
        if (cap) {
            EXPECT_EQ(renderer->lastPassTimes().stretchPixels, (long long)kGameWidth / 2 * (kGameHeight - bandRows));
        }

        UiRoot& ui = engine->module<UiRoot>();
        // 1 inside with a pixel to spare, 0 outside likewise, -1 on the edge.
        auto where = [&](const Sprite& s, int x, int y) {
            const Vec2 min = ui.canvasToScreen(s.canvasRect().min) + Vec2(kGameX, 0);
            const Vec2 max = ui.canvasToScreen(s.canvasRect().max) + Vec2(kGameX, 0);
            if (x >= min.x + 1 && x < max.x - 1 && y >= min.y + 1 && y < max.y - 1) return 1;
            if (x < min.x - 1 || x >= max.x + 1 || y < min.y - 1 || y >= max.y + 1) return 0;
            return -1;
        };
        int covered = 0, veiled = 0;
        for (int y = 0; y < kDrawableHeight; ++y)
            for (int x = kGameX; x < kGameX + kGameWidth; ++x) {
                const Color c = at(after, x, y);
                const int inVeil = where(veil, x, y), inPanel = where(opaque, x, y), inBand = where(band, x, y);
                if (inBand != 0) {
                    if (inBand == 1) {
                        ASSERT_TRUE(near(c, {1, 1, 0, 1}, 0.01f)) << "band at " << x << "," << y;
                    }
                } else if (inVeil == 1) {
                    ASSERT_TRUE(near(c, {0.5f, 0.5f, 1, 1})) << "veiled panel at " << x << "," << y;
                    ++veiled;
                } else if (inVeil == 0 && inPanel == 1) {
                    ASSERT_TRUE(near(c, {0, 0, 1, 1}, 0.01f)) << "panel at " << x << "," << y;
                    ++covered;
                } else if (inPanel == 0) {
                    ASSERT_TRUE(near(c, at(before, x, y), 0.01f)) << "the world changed at " << x << "," << y;
                }
            }
        EXPECT_GT(covered, 1000);
        EXPECT_GT(veiled, 500);
        // The right half still shows both boxes in depth order, the glass over the near one.
        EXPECT_GT(seen(after, {1.4f, 1, -1}).r, 0.5f);
    }
}

}  // namespace
}  // namespace vt::testing
