// The window game driven by synthetic SDL events, as a desktop sends them: losing focus (or being
// minimised) mid-ride opens the ride's own pause screen in the shell and in an environment, the
// run stands still and the sound device is silenced until focus comes back, and only the
// player's key resumes it; on the title nothing happens. P, Escape and a pad's Start pause and
// resume; Return restarts from the shell's end popup. Pictures of the pauses a focus loss
// opened are left in the working directory ("focus-pause-*.png") for a look.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/autopilot.h"
#include "app/options.h"
#include "app/window_game.h"
#include "content/process_state.h"
#include "content/ride_pause.h"
#include "platform/audio/audio_system.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "platform/services/png_image.h"
#include "ride/GamePlayController.h"
#include "shell/MainManager.h"
#include "window_fixture.h"

namespace velotrax::app {
namespace {

namespace fs = std::filesystem;
using content::RideMoment;

// How far the run has gone: metres, and in the shell its score (ten a coin) after them.
long long progress(vt::Engine& engine) {
    const long long score = engine.sceneName() == "Game" ? MainManager::Instance().iScore : 0;
    return score * 1000000 + GamePlayController::distanceTravelled;
}

// What a focus loss mid-ride does, seen frame by frame: ride `rideFrames` frames (once the bike
// has moved too, with `moved`), lose the focus (minimised and restored at once, with `minimise`),
// look at the pause `lookAt` frames in, get the focus back at 120, and press `resume` 30 later.
struct FocusStory {
    int rideFrames = 90;
    bool moved = false, minimise = false;
    int lookAt = 3;
    SDL_Scancode resume = SDL_SCANCODE_P;

    int stage = 0;
    int frames = 0;
    long long atPause = -1;
    long long afterWait = -1, afterFocusBack = -1, afterResume = -1;
    float scaleWhilePaused = -1;
    float volumeWhilePaused = -1, volumeAfterResume = -1;
    bool mutedWhilePaused = false, mutedAfterFocusBack = true;
    RideMoment momentAfterLoss = RideMoment::Elsewhere, momentAfterFocusBack = RideMoment::Elsewhere,
               momentAfterResume = RideMoment::Elsewhere;
    bool shoot = false;
    vt::Image shot;
};

using namespace window_fixture;

class FocusPause : public WindowTest {
protected:
    FocusPause() : WindowTest("velotrax-focus-") {}
    void SetUp() override {
        WindowTest::SetUp();
        useOffscreenDrivers();
        options.seed = 4;
        options.maxSeconds = 60;
    }

    // Runs the window with `script` called before each step; `host` is set once it is open. With
    // `steer` the autopilot presses start and rides as a player would (not as --autoplay, which
    // plays unattended and so takes no notice of the focus).
    int run(const std::function<void(vt::Engine&)>& script, std::function<void(vt::Engine&)> after = {}) {
        WindowRun extras;
        extras.hostOpened = [this](vt::DesktopHost& h) { host = &h; };
        extras.beforeStep = [this, script, pilot = Autopilot(*options.seed)](vt::Engine& engine) mutable {
            if (steer) {
                pilot.pressStartWhenShown(engine);
                pilot.drive(engine);
            }
            script(engine);
        };
        extras.afterStep = std::move(after);
        const int status = runWindowQuietly(options, std::move(extras), &line);
        host = nullptr;
        return status;
    }

    // Tells `s` in the window, with a picture of the pause; the status the game exits with.
    int tell(FocusStory& s) {
        return run(
            [this, &s](vt::Engine& engine) {
                ++s.frames;
                const RideMoment now = content::rideMoment(engine);
                switch (s.stage) {
                    case 0:  // ride for a while first
                        if (now != RideMoment::Riding || (s.moved && GamePlayController::distanceTravelled == 0))
                            s.frames = 0;
                        if (s.frames == s.rideFrames) {
                            windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                            if (s.minimise) windowEvent(SDL_WINDOWEVENT_MINIMIZED);
                            s.stage = 1, s.frames = 0;
                        }
                        break;
                    case 1:
                        if (s.minimise && s.frames == 2) windowEvent(SDL_WINDOWEVENT_RESTORED);
                        if (s.frames == s.lookAt) {
                            s.momentAfterLoss = now;
                            s.atPause = progress(engine);
                            s.scaleWhilePaused = engine.time().timeScale;
                            s.volumeWhilePaused = engine.module<vt::AudioSystem>().masterVolume();
                            s.mutedWhilePaused = muted();
                            s.shoot = true;
                        }
                        if (s.frames == 120) {
                            s.afterWait = progress(engine);
                            windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                            s.stage = 2, s.frames = 0;
                        }
                        break;
                    case 2:
                        if (s.frames == 30) {
                            s.momentAfterFocusBack = now;
                            s.afterFocusBack = progress(engine);
                            s.mutedAfterFocusBack = muted();
                            key(s.resume, true);
                        }
                        if (s.frames == 31) key(s.resume, false);
                        if (s.frames == 90) {
                            s.momentAfterResume = now;
                            s.afterResume = progress(engine);
                            s.volumeAfterResume = engine.module<vt::AudioSystem>().masterVolume();
                            vt::requestQuit();
                        }
                        break;
                }
            },
            [&s](vt::Engine& engine) {
                if (!s.shoot) return;
                s.shoot = false;
                s.shot = engine.module<vt::RenderWorld>().captureScreen();
            });
    }

    void windowEvent(SDL_WindowEventID id) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        e.window.windowID = host->window().windowId();
        SDL_PushEvent(&e);
    }
    void key(SDL_Scancode code, bool down) const { pushKey(code, down, host->window().windowId()); }
    void padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) const {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = Uint8(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    bool muted() const { return host->soundMuted(); }

    bool steer = true;
    vt::DesktopHost* host = nullptr;
    std::string line;
};

// The share of a picture's band (fractions of its height, from the top) that is clear sky.
float skyShare(const vt::Image& image, float top, float bottom) {
    int sky = 0, all = 0;
    for (int y = int(top * image.height); y < int(bottom * image.height); ++y)
        for (int x = 0; x < image.width; ++x, ++all) {
            const uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            if (p[2] > p[0] + 20 && p[2] >= p[1] && p[2] > 150) ++sky;
        }
    return all ? float(sky) / float(all) : 0;
}

TEST_F(FocusPause, LosingFocusMidRidePausesTheShellAndOnlyTheKeyResumes) {
    options.scene = "Game";
    FocusStory s;
    const int status = tell(s);
    ASSERT_EQ(status, 0) << line;
    ASSERT_EQ(s.stage, 2) << "the ride never got going: " << line;
    EXPECT_EQ(s.momentAfterLoss, RideMoment::Paused);
    EXPECT_EQ(s.scaleWhilePaused, 0.0f);
    EXPECT_GT(s.atPause, 0);
    EXPECT_EQ(s.afterWait, s.atPause) << "the score rose with the focus elsewhere";
    EXPECT_EQ(s.momentAfterFocusBack, RideMoment::Paused) << "focus coming back resumes nothing";
    EXPECT_EQ(s.afterFocusBack, s.atPause);
    EXPECT_EQ(s.momentAfterResume, RideMoment::Riding);
    EXPECT_GT(s.afterResume, s.atPause) << "the run goes on from where it stood";
    EXPECT_TRUE(s.mutedWhilePaused) << "paused out of sight, the sound device is silent";
    EXPECT_FALSE(s.mutedAfterFocusBack);
    ASSERT_FALSE(s.shot.empty());
    vt::writePngFile("focus-pause-shell.png", {s.shot.width, s.shot.height, s.shot.rgba});
    // The pause screen's backdrop darkens the sky the ride shows above the road.
    EXPECT_LT(skyShare(s.shot, 0.15f, 0.25f), 0.2f);
}

// An environment's pause is the ride kit's popup: time stops once its fade is in, and the master
// volume it silences comes back on resume. Minimised counts as losing focus.
TEST_F(FocusPause, MinimisingMidRidePausesAnEnvironmentAndEscapeResumes) {
    options.scene = "highWayGameplay";
    FocusStory s;
    s.rideFrames = 60;
    s.moved = true;  // past the tilt card, riding
    s.minimise = true;
    s.lookAt = 30;  // the popup's fade is in by then
    s.resume = SDL_SCANCODE_ESCAPE;
    const int status = tell(s);
    ASSERT_EQ(status, 0) << line;
    ASSERT_EQ(s.stage, 2) << "the ride never got going: " << line;
    EXPECT_EQ(s.momentAfterLoss, RideMoment::Paused);
    EXPECT_EQ(s.scaleWhilePaused, 0.0f);
    EXPECT_EQ(s.volumeWhilePaused, 0.0f);
    EXPECT_TRUE(s.mutedWhilePaused);
    EXPECT_GT(s.atPause, 0);
    EXPECT_EQ(s.afterWait, s.atPause) << "the ride went on behind the pause";
    EXPECT_EQ(s.momentAfterFocusBack, RideMoment::Paused);
    EXPECT_EQ(s.afterFocusBack, s.atPause);
    EXPECT_FALSE(s.mutedAfterFocusBack);
    EXPECT_EQ(s.momentAfterResume, RideMoment::Riding);
    EXPECT_GT(s.afterResume, s.atPause);
    EXPECT_EQ(s.volumeAfterResume, 1.0f);
    EXPECT_NE(line.find("\"crashed\":false"), std::string::npos) << line;
    ASSERT_FALSE(s.shot.empty());
    vt::writePngFile("focus-pause-environment.png", {s.shot.width, s.shot.height, s.shot.rgba});
    EXPECT_LT(skyShare(s.shot, 0.15f, 0.25f), 0.2f) << "the popup's fade darkens the ride";
}

TEST_F(FocusPause, LosingFocusOnTheTitleChangesNothing) {
    options.scene = "Game";
    int frames = 0;
    bool pauseScreen = true, mutedThen = true, titleStill = false;
    float scaleBefore = -1, scaleAfter = -2;
    RideMoment later = RideMoment::Elsewhere;
    const int status = run([&](vt::Engine& engine) {
        ++frames;
        if (frames == 5) {
            scaleBefore = engine.time().timeScale;
            windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        }
        if (frames == 20) {
            MainManager& m = MainManager::Instance();
            pauseScreen = m.btnPlay->activeInHierarchy();
            titleStill = m.btnStart->activeInHierarchy();
            scaleAfter = engine.time().timeScale;
            mutedThen = muted();
            windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        // The autopilot's start press still starts the ride.
        if (frames == 240) {
            later = content::rideMoment(engine);
            vt::requestQuit();
        }
    });
    ASSERT_EQ(status, 0) << line;
    EXPECT_TRUE(titleStill);
    EXPECT_FALSE(pauseScreen);
    EXPECT_EQ(scaleAfter, scaleBefore);
    EXPECT_FALSE(mutedThen) << "the title's music plays on behind another window";
    EXPECT_EQ(later, RideMoment::Riding);
}

// Under a full-screen advert the advert managers own the time scale and the master volume:
// losing focus then presses nothing, and once the advert closes over a ride that nobody sees,
// the ride is paused; the master volume the managers restored is left to them.
TEST_F(FocusPause, UnderAnAdvertFocusLossWaitsAndPausesTheRideWhenItCloses) {
    options.scene = "Game";
    int stage = 0, frames = 0, asks = 0;
    bool pressedUnderAdvert = true, pausedAfter = false, mutedAfter = false;
    float volumeAfter = -1;
    const int status = run([&](vt::Engine& engine) {
        auto& services = engine.module<vt::PlatformServices>();
        MainManager& m = MainManager::Instance();
        ++frames;
        if (stage == 0) {
            if (asks == 0 && content::rideMoment(engine) != RideMoment::Riding) frames = 0;
            if (frames < 60) return;
            if (!services.topOverlay() && asks < 3 && frames % 10 == 0) m.ShowFullAd(), ++asks;  // the first is skipped
            if (services.topOverlay() && engine.time().timeScale == 0) {
                windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                stage = 1, frames = 0;
            }
        } else if (stage == 1 && frames == 20) {
            pressedUnderAdvert = m.btnPlay->activeInHierarchy();
            services.closeOverlay();
            stage = 2, frames = 0;
        } else if (stage == 2 && frames == 20) {
            pausedAfter = content::rideMoment(engine) == RideMoment::Paused && engine.time().timeScale == 0;
            volumeAfter = engine.module<vt::AudioSystem>().masterVolume();
            mutedAfter = muted();
            vt::requestQuit();
        }
    });
    ASSERT_EQ(status, 0) << line;
    ASSERT_EQ(stage, 2) << "no advert came up: " << line;
    EXPECT_FALSE(pressedUnderAdvert) << "the pause is not pressed under an advert";
    EXPECT_TRUE(pausedAfter) << "the ride the advert handed back is paused, nobody sees it";
    EXPECT_EQ(volumeAfter, 1.0f) << "the advert manager's restored volume stands";
    EXPECT_TRUE(mutedAfter) << "the host's output is silent instead";
}

// P, Escape and the pad's Start each pause a ride and resume it, in both flows.
TEST_F(FocusPause, PauseKeysAndThePadsStartPauseAndResume) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    for (const char* scene : {"Game", "highWayGameplay"}) {
        SCOPED_TRACE(scene);
        content::resetProcessState();
        vt::clearQuitRequest();
        options.scene = scene;
        SDL_JoystickID pad = -1;
        int presses = 0, frames = 0;
        std::string seen;  // one letter a check: R riding, P paused, anything else a fault
        const auto letter = [](RideMoment m) { return m == RideMoment::Riding ? 'R' : m == RideMoment::Paused ? 'P' : '?'; };
        const int status = run([&](vt::Engine& engine) {
            if (pad < 0) {
                SDL_VirtualJoystickDesc desc{};
                desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                desc.name = "test pad";
                const int device = SDL_JoystickAttachVirtualEx(&desc);
                ASSERT_GE(device, 0) << SDL_GetError();
                pad = SDL_JoystickGetDeviceInstanceID(device);
            }
            if (content::rideMoment(engine) == RideMoment::Elsewhere && presses == 0) return;
            if (++frames % 40 != 0) return;
            // Each press is checked 40 frames on, after the popup's fade has stopped time.
            if (presses > 0) seen += letter(content::rideMoment(engine));
            if (presses == 6) {
                vt::requestQuit();
                return;
            }
            const int which = presses / 2;  // P twice, Escape twice, Start twice
            if (which == 0) key(SDL_SCANCODE_P, true), key(SDL_SCANCODE_P, false);
            if (which == 1) key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false);
            if (which == 2) padButton(pad, SDL_CONTROLLER_BUTTON_START, true), padButton(pad, SDL_CONTROLLER_BUTTON_START, false);
            ++presses;
        });
        ASSERT_EQ(status, 0) << line;
        EXPECT_EQ(seen, "PRPRPR");
    }
}

// Nobody steers, so a car in the lane ends the run (about 35 s in); Return on the end popup restarts.
TEST_F(FocusPause, ReturnRestartsFromTheShellsEndPopup) {
    options.scene = "Game";
    steer = false;
    Autopilot pilot(4);
    int popupFrames = 0, afterReturn = -1;
    bool titleBack = false;
    const int status = run([&](vt::Engine& engine) {
        pilot.pressStartWhenShown(engine);
        if (afterReturn >= 0) {
            if (++afterReturn == 30) {
                MainManager& m = MainManager::Instance();
                titleBack = m.btnStart && m.btnStart->activeInHierarchy() && !m.m_Endpopup->activeInHierarchy();
                vt::requestQuit();
            }
            return;
        }
        // The player closes what comes up over the end popup (a review request, an advert).
        if (auto& services = engine.module<vt::PlatformServices>(); services.topOverlay()) {
            services.closeOverlay();
            return;
        }
        if (content::rideMoment(engine) != RideMoment::Ended || !MainManager::Instance().m_Endpopup->activeInHierarchy())
            return;
        if (++popupFrames == 30) key(SDL_SCANCODE_RETURN, true);
        if (popupFrames == 31) {
            key(SDL_SCANCODE_RETURN, false);
            afterReturn = 0;
        }
    });
    ASSERT_EQ(status, 0) << line;
    ASSERT_GE(afterReturn, 0) << "the run never reached its end popup: " << line;
    EXPECT_TRUE(titleBack) << "Return on the end popup reloads the shell's title";
}

}  // namespace
}  // namespace velotrax::app
