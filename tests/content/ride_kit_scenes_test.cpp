// The ride kit's splash and effects scenes as built: the splash fades its logo in and opens the
// main menu two seconds later; in the effects scene a tap on a crate throws the ball into it (the
// crate is pushed and a burst shows where it hit), the up-arrow key tilts the plank and back, and
// the trophy's glow grows to full size and keeps turning.
#include <cmath>

#include "ride_kit_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/sprite.h"

namespace velotrax::testing {
namespace {

TEST_F(RideKit, TheSplashFadesItsLogoInThenOpensTheMainMenu) {
    load("Splash");
    vt::Sprite& logo = *named("Logo").get<vt::Sprite>();
    EXPECT_LT(logo.colour.a, 0.1f);
    seconds(1.2f);
    EXPECT_NEAR(logo.colour.a, 1, 0.01f);
    EXPECT_EQ(engine.sceneName(), "Splash");
    seconds(1.0f);
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(activePanels(), std::vector<std::string>{"MainMenuPanel"});
}

TEST_F(RideKit, TheEffectsSceneThrowsTiltsAndGlows) {
    load("Effects");
    vt::Camera& camera = *vt::Camera::main(engine);
    vt::SceneObject& crate = named("Crate2");
    const vt::Vec3 crateAt = crate.position();
    tap(screenPoint(camera, crate));
    bool burst = false;
    for (int i = 0; i < 300 && glm::length(crate.get<vt::RigidBody>()->velocity()) == 0; ++i) {
        frames(1);
        burst = burst || engine.findActive("ImpactEffect");
    }
    EXPECT_GT(glm::length(crate.get<vt::RigidBody>()->velocity()), 0);
    frames(1);
    EXPECT_TRUE(burst || engine.findActive("ImpactEffect"));
    EXPECT_EQ(logged("Collision name "), 1);
    seconds(1);
    EXPECT_GT(glm::length(crate.position() - crateAt), 0.5f);
    EXPECT_EQ(engine.findActive("ImpactEffect"), nullptr);  // gone 0.3 s after the hit

    vt::Input& input = engine.module<vt::Input>();
    vt::SceneObject& plank = named("Plank");
    input.pressKey(vt::Key::Up);
    frames(1);
    input.releaseKey(vt::Key::Up);
    seconds(0.45f);
    EXPECT_NEAR(plank.eulerAngles().x, 330, 1);  // nearly at -30 degrees
    seconds(0.7f);
    EXPECT_NEAR(std::fmod(plank.eulerAngles().x + 180, 360) - 180, 0, 1);

    // The trophy's glow has grown by three seconds in and is still turning.
    seconds(1.5f);
    vt::SceneObject& glow = named("TrophyGlow");
    EXPECT_NEAR(glow.localScale().x, 1, 0.01f);
    const float turned = glow.localEulerAngles().z;
    frames(6);
    EXPECT_GT(std::abs(glow.localEulerAngles().z - turned), 1);
}

}  // namespace
}  // namespace velotrax::testing
