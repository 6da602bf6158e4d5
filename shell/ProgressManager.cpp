#include "shell/ProgressManager.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/slider.h"

namespace velotrax {
namespace {

// An end of the range starts the run to the other end; anything between is left alone, and a
// bar still at its end next frame starts another tween, as the bars always have.
void cycle(vt::Slider& bar, float seconds, vt::Ease curve) {
    const float v = bar.value();
    if (v == 0 || v <= 0.01f)
        vt::tweenSystem().tweenPropertyTo(bar, "value", 1, seconds).easing(curve);
    else if (v == 1)
        vt::tweenSystem().tweenPropertyTo(bar, "value", 0.01f, seconds).easing(curve);
}

}  // namespace

void ProgressManager::onCreated() {
    greenbarTimer = greenBar->get<vt::Slider>();
    yellowbarTimer = yellowBar->get<vt::Slider>();
    redbarTimer = redBar->get<vt::Slider>();
    orangebarTimer = orangeBar->get<vt::Slider>();
    loadingbarTimer = loadingBar->get<vt::Slider>();
}

void ProgressManager::onFrame() {
    cycle(*greenbarTimer, 1.2f, vt::Ease::InOutCubic);
    cycle(*yellowbarTimer, 1.5f, vt::Ease::InOutCubic);
    cycle(*redbarTimer, 1.7f, vt::Ease::InOutCubic);
    cycle(*orangebarTimer, 1.3f, vt::Ease::InOutCubic);
    cycle(*loadingbarTimer, 3.0f, vt::Ease::OutQuad);
}

}  // namespace velotrax
