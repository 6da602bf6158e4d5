#pragma once
// The pause of whichever ride is on, for the window host's keys and focus: the shell's own pause
// screen in "Game", the pause popup of a riding environment. Each acts by pressing the screen's
// own buttons' handlers, as a tap on them would, and only where that tap could happen: never on
// the title, the end of a run, or under a full-screen advert or dialog.
namespace vt {
class Engine;
}

namespace velotrax::content {

enum class RideMoment {
    Elsewhere,  // no ride on screen (menus, the title, the logo, an advert or dialog up)
    Riding,     // a ride goes on and can be paused
    Paused,     // its pause screen is up
    Ended,      // its end-of-run screen or popup is up
};

RideMoment rideMoment(vt::Engine& engine);
// Each returns false (and does nothing) when the moment does not allow it.
bool pauseRide(vt::Engine& engine);
bool resumeRide(vt::Engine& engine);
// The shell's end popup's restart button.
bool restartFromEndPopup(vt::Engine& engine);

}  // namespace velotrax::content
