#include "content/ride_pause.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/services/platform_services.h"
#include "ride/GamePlayController.h"
#include "shell/ButtonPause.h"
#include "shell/MainManager.h"
#include "shell/RestartClick.h"

namespace velotrax::content {
namespace {

bool up(const vt::Ref<vt::SceneObject>& o) { return o && o->activeInHierarchy(); }

// What a click on a button of the object does by name: every behaviour of it that has the
// method, each guarded on its own.
bool send(vt::SceneObject& o, const char* method) {
    bool reached = false;
    const std::size_t count = o.components().size();
    for (std::size_t i = 0; i < count && i < o.components().size(); ++i) {
        auto* b = dynamic_cast<vt::Behaviour*>(o.components()[i].get());
        if (!b || b->isBeingDestroyed() || !b->hasMethod(method)) continue;
        reached = true;
        o.engine().guarded(*b, method, [b, method] { b->callByName(method); });
    }
    return reached;
}

// The shell's manager while its own scene is on (its buttons are then alive).
MainManager* shell(vt::Engine& e) {
    MainManager* m = e.findBehaviour<MainManager>();
    return m && m->btnPause && m->btnPlay ? m : nullptr;
}

// A riding environment: its run controller hands over to the ride kit's end-of-run screen.
GamePlayController* environment(vt::Engine& e) {
    GamePlayController* c = e.findBehaviour<GamePlayController>();
    return c && c->endOfRunScreen ? c : nullptr;
}

RideMoment shellMoment(vt::Engine& e, MainManager& m) {
    if (up(m.m_Endpopup)) return RideMoment::Ended;
    if (up(m.btnPlay) && e.time().timeScale == 0) return RideMoment::Paused;
    if (up(m.btnPause) && !GamePlayController::isGameEnded && e.time().timeScale > 0) return RideMoment::Riding;
    return RideMoment::Elsewhere;
}

RideMoment environmentMoment(vt::Engine& e, GamePlayController& c, ButtonPause* pause) {
    if (up(c.endOfRunScreen) || GamePlayController::isGameEnded) return RideMoment::Ended;
    if (!pause) return RideMoment::Elsewhere;
    if (up(pause->popUp)) return RideMoment::Paused;
    return e.time().timeScale > 0 ? RideMoment::Riding : RideMoment::Elsewhere;
}

}  // namespace

RideMoment rideMoment(vt::Engine& e) {
    // A full-screen advert or a dialog owns the screen (and the time scale) while it is up.
    if (e.module<vt::PlatformServices>().topOverlay()) return RideMoment::Elsewhere;
    if (MainManager* m = shell(e)) return shellMoment(e, *m);
    if (GamePlayController* c = environment(e)) return environmentMoment(e, *c, e.findBehaviour<ButtonPause>());
    return RideMoment::Elsewhere;
}

bool pauseRide(vt::Engine& e) {
    if (rideMoment(e) != RideMoment::Riding) return false;
    if (MainManager* m = shell(e)) return send(*m->btnPause, "OnClick");
    ButtonPause* pause = e.findBehaviour<ButtonPause>();
    return pause && send(pause->object(), "PopupOpen");
}

bool resumeRide(vt::Engine& e) {
    if (rideMoment(e) != RideMoment::Paused) return false;
    if (MainManager* m = shell(e)) return send(*m->btnPlay, "OnClick");
    ButtonPause* pause = e.findBehaviour<ButtonPause>();
    return pause && send(pause->object(), "PopupClose");
}

bool restartFromEndPopup(vt::Engine& e) {
    MainManager* m = shell(e);
    if (!m || rideMoment(e) != RideMoment::Ended) return false;
    const std::vector<RestartClick*> restart = m->m_Endpopup->getInChildren<RestartClick>();
    return !restart.empty() && send(restart.front()->object(), "OnClick");
}

}  // namespace velotrax::content
