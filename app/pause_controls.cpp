/*
 * Turns key presses and the window's focus and visibility into a paused ride and a muted host;
 * apply runs at once on a window change, then each frame while the window is away.
 */
#include "app/pause_controls.h"

#include "content/ride_pause.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace velotrax::app {

void PauseControls::windowChanged(vt::WindowChange change) {
    switch (change) {
        // Focus and visibility are tracked apart: after FocusLost and Hidden, Shown alone still
        // leaves unfocused() true.
        case vt::WindowChange::FocusLost: unfocused_ = true; break;
        case vt::WindowChange::FocusGained: unfocused_ = false; break;
        case vt::WindowChange::Hidden: hidden_ = true; break;
        case vt::WindowChange::Shown: hidden_ = false; break;
    }
    apply();
}

void PauseControls::apply() {
    if (!unfocused()) {
        if (muted_ && mute_) mute_(false);
        muted_ = false;
        return;
    }
    if (content::pauseRide(engine_)) vt::logInfo("window: out of focus; the ride is paused");
    // Asks for the moment rather than using pauseRide's result, so a ride the player had already
    // paused is silenced too.
    const bool mute = unfocused() && content::rideMoment(engine_) == content::RideMoment::Paused;
    if (mute != muted_ && mute_) mute_(mute);
    muted_ = mute;
}

void PauseControls::beginFrame(vt::Engine& engine) {
    const vt::Input& input = engine.module<vt::Input>();
    const bool pauseKey =
        input.keyWentDown(vt::Key::P) || input.keyWentDown(vt::Key::Escape) || input.keyWentDown(vt::Key::Pause);
    // Pausing is tried first, and resuming only if nothing was paused, so one press never does
    // both.
    if (pauseKey && !content::pauseRide(engine)) content::resumeRide(engine);
    if (input.keyWentDown(vt::Key::Return)) content::restartFromEndPopup(engine);
    // A ride that starts going again unseen (an advert closing over it) is paused too.
    if (unfocused()) apply();
}

}  // namespace velotrax::app
