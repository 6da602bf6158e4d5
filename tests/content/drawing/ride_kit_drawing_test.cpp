// The ride kit's menu panels and end-of-run screen drawn through the GL drawer at the phone's
// shape (540 x 960) and on a wider screen: every button shows (the pixels inside its face change
// when it is taken away), and each picture is saved for a person to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_world.h"
#include "content/content.h"
#include "content/process_state.h"
#include "platform/render/camera.h"
#include "platform/services/platform_services.h"
#include "ride/GamePlayController.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "shell/PrefsKeys.h"
#include "platform/prefs/preferences.h"

namespace velotrax::testing {
namespace {

struct Size {
    int width, height;
};

// Its own hidden window of the size asked for, on SDL's offscreen driver, with the GL drawer.
class RideKitDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) skipReason_ = std::string("SDL video did not start: ") + SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    }
    void TearDown() override { close(); }

    // A fresh engine with the game's content, drawing into a window of this size.
    void open(Size s) {
        close();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("ride kit", 0, 0, s.width, s.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window_, context_);
        content::resetProcessState();
        engine = std::make_unique<vt::Engine>();
        auto drawer = std::make_unique<vt::GlRenderer>();
        ASSERT_TRUE(drawer->ready());
        drawer->setTarget(s.width, s.height, 0, 0, s.width, s.height);
        engine->module<vt::RenderWorld>().setBackend(std::move(drawer));
        engine->module<vt::RenderWorld>().setScreenSize(s.width, s.height);
        content::registerContent(*engine);
        vt::ServiceSettings settings = engine->module<vt::PlatformServices>().settings();
        settings.autoCloseSeconds = 1;
        engine->module<vt::PlatformServices>().configure(settings);
    }
    void close() {
        engine.reset();  // GL objects go while their context is current
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
    }
    vt::Image frame() {
        engine->step(1.0f / 60);
        return engine->module<vt::RenderWorld>().captureScreen();
    }
    static vt::Color at(const vt::Image& img, int x, int yFromBottom) {
        return img.pixel(x, img.height - 1 - yFromBottom);
    }
    void save(const vt::Image& img, const std::string& name) {
        const char* dir = std::getenv("VT_TEST_DATA");
        const std::string path =
            (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/" + name + ".png";
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
        SDL_FreeSurface(surface);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(1.0f / 60);
    }
    vt::SceneObject* anyNamed(const std::string& name) {
        for (auto& o : engine->objects())
            if (o && !o->isBeingDestroyed() && o->name() == name) return o.get();
        return nullptr;
    }
    // Points across a button's face along three rows (its middle and a fifth of its half width
    // above and below), from just inside one end to the other: a dark picture may match the
    // backdrop along any one row.
    std::vector<vt::Vec2> acrossFace(const std::string& cameraName, const std::string& button, float halfWidth) {
        const vt::Camera& camera = *engine->findActive(cameraName)->get<vt::Camera>();
        vt::SceneObject& b = *engine->findActive(button);
        std::vector<vt::Vec2> points;
        for (int row = -1; row <= 1; ++row)
            for (int i = -4; i <= 4; ++i) {
                const vt::Vec3 offset(halfWidth * 0.2f * float(i), halfWidth * 0.2f * float(row), 0);
                const vt::Vec3 p = camera.worldToScreenPoint(b.position() + offset);
                points.emplace_back(p.x, p.y);
            }
        return points;
    }
    // Every button shows: taking it away changes what is drawn across its face (its caption and
    // a picture may match the backdrop here and there, so a third of the points must change).
    void expectButtonsShow(const std::string& cameraName, const std::vector<std::pair<std::string, float>>& buttons) {
        const vt::Image with = frame();
        for (const auto& [name, halfWidth] : buttons) {
            SCOPED_TRACE(name);
            vt::SceneObject* b = engine->findActive(name);
            ASSERT_NE(b, nullptr);
            const std::vector<vt::Vec2> points = acrossFace(cameraName, name, halfWidth);
            b->setActive(false);
            const vt::Image without = frame();
            b->setActive(true);
            int changed = 0;
            for (vt::Vec2 p : points) changed += !vt::testing::near(at_(with, p), at_(without, p), 0.05f);
            EXPECT_GE(changed * 3, int(points.size())) << "the face of " << name << " draws like what is behind it";
        }
    }
    static vt::Color at_(const vt::Image& img, vt::Vec2 p) { return at(img, int(p.x), int(p.y)); }
    void showOnly(const std::string& panel) {
        for (const char* name : {"MainMenuPanel", "BIKESelectionPanel", "LevelSelectionPanel", "StorePanel", "BuyPopUp",
                                 "OutOfCoinsPanel", "FreeCoinsPanel", "LoadingSpinPanel"})
            anyNamed(name)->setActive(panel == name);
        frames(2);
    }

    std::unique_ptr<vt::Engine> engine;

private:
    static inline std::string skipReason_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Canvas units to world units in the menu, for the faces' half widths.
constexpr float kMenu = 0.01f;

TEST_F(RideKitDrawing, EveryPanelShowsItsButtons) {
    struct Panel {
        const char* name;
        std::vector<std::pair<std::string, float>> buttons;  // with half their width, in world units
    };
    const std::vector<Panel> panels{
        {"MainMenuPanel",
         {{"Play", 210 * kMenu},
          {"Store", 210 * kMenu},
          {"more", 65 * kMenu},
          {"RateUs", 65 * kMenu},
          {"Quit", 65 * kMenu}}},
        {"BIKESelectionPanel",
         {{"next", 50 * kMenu}, {"previous", 50 * kMenu}, {"play", 200 * kMenu}, {"wwq", 230 * kMenu}}},
        {"LevelSelectionPanel",
         {{"highway", 135 * kMenu},
          {"city", 135 * kMenu},
          {"NightCity", 135 * kMenu},
          {"UrbanCity", 135 * kMenu},
          {"BACK", 120 * kMenu},
          {"dayLight", 105 * kMenu},
          {"Sunny", 105 * kMenu}}},
        {"StorePanel",
         {{"BuyNitrous", 90 * kMenu}, {"BuyMagnet", 90 * kMenu}, {"BackBtn", 115 * kMenu}, {"OkayBtn", 115 * kMenu}}},
        {"BuyPopUp", {{"YES", 100 * kMenu}, {"NO", 100 * kMenu}}},
        {"OutOfCoinsPanel", {{"FreeCoins", 200 * kMenu}, {"BACK", 120 * kMenu}}},
        {"FreeCoinsPanel", {{"Download", 200 * kMenu}, {"BACK", 120 * kMenu}}},
        {"LoadingSpinPanel", {}},
    };
    for (Size screen : {Size{540, 960}, Size{860, 960}}) {
        open(screen);
        engine->module<vt::Preferences>().store().setInt(PrefsKeys::TotalCoins, 2500);
        ASSERT_TRUE(engine->loadSceneNow("MainMenu"));
        frames(2);
        for (const Panel& p : panels) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(screen.width));
            showOnly(p.name);
            if (std::string(p.name) == "LoadingSpinPanel") frames(20);  // the ring turned a little
            save(frame(), "ride-kit-" + std::string(p.name) + "-" + std::to_string(screen.width) + "x" +
                              std::to_string(screen.height));
            expectButtonsShow("UI Camera", p.buttons);
            if (std::string(p.name) == "LoadingSpinPanel") anyNamed("LoadingSpinPanel")->setActive(false);
        }
    }
}

TEST_F(RideKitDrawing, TheEndOfRunScreenShowsItsButtonsOverTheRide) {
    open({540, 960});
    engine->module<vt::Preferences>().store().setFloat(PrefsKeys::BestDistance, 10);
    ASSERT_TRUE(engine->loadSceneNow("highWayGameplay"));
    frames(200);
    // Into a van ahead, after a stretch of road that beats the stored best.
    GamePlayController& run = *engine->findActive("GameController")->get<GamePlayController>();
    vt::SceneObject& van = engine->instantiate(*engine->templates().find("traffic_van"));
    const vt::Vec3 bike = run.playerObj->position();
    van.setPosition({bike.x, 0, bike.z + 40});
    for (int i = 0; i < 900 && !GamePlayController::isGameEnded; ++i) frames(1);
    ASSERT_TRUE(GamePlayController::isGameEnded);
    frames(60 * 2 + 10);
    ASSERT_NE(engine->findActive("EndOfRunScreen"), nullptr);
    save(frame(), "ride-kit-end-screen-counting-540x960");
    auto* screen = engine->findActive("EndOfRunScreen")->get<EndScoreDisplayer>();
    for (int i = 0; i < 900 && !screen->buttonsIn(); ++i) frames(1);
    ASSERT_TRUE(screen->buttonsIn());
    frames(5);
    EXPECT_NE(engine->findActive("NEW"), nullptr);
    save(frame(), "ride-kit-end-screen-540x960");
    const float w = 200.0f / 14;
    expectButtonsShow("EndScreen Camera", {{"PlayAgainButton", w}, {"MainMenuButton", w}, {"FbButton", w}});
}

TEST_F(RideKitDrawing, TheSplashAndTheEffectsScene) {
    open({540, 960});
    ASSERT_TRUE(engine->loadSceneNow("Splash"));
    frames(70);
    save(frame(), "ride-kit-splash-540x960");
    ASSERT_TRUE(engine->loadSceneNow("Effects"));
    frames(200);
    save(frame(), "ride-kit-effects-540x960");
}

}  // namespace
}  // namespace velotrax::testing
