/*
 * Runs the end screen as a chain of callbacks: the end of the coin count starts the distance
 * count, whose end runs the best-distance check, which in turn schedules the button slide-in. The
 * run's figures come from GamePlayController's statics, while the coin total and best distance
 * live in the preferences store. Unset texts, buttons, sounds or camera are skipped, so the chain
 * still reaches its last step.
 */
#include "ride_ui/EndScoreDisplayer.h"

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"
#include "ride/GamePlayController.h"
#include "ride_ui/SoundController.h"
#include "shell/CoinTotals.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

constexpr vt::Color kRed{1, 0, 0, 1};
constexpr float kButtonShift = 40;

vt::Tween tweenTextColour(vt::Text3D& text, vt::Color target, float seconds) {
    vt::Text3D* t = &text;  // the tween ends with its owner, so a plain pointer stays valid
    return vt::tweenSystem().tweenColorTo(
        vt::ColorAccess{text, [t] { return t->colour; }, [t](vt::Color c) { t->colour = c; }}, target, seconds);
}

}  // namespace

// The tweens and schedule() find the steps by these strings, so a name changed here must change at
// its call as well.
EndScoreDisplayer::EndScoreDisplayer() {
    expose("changeCoinText", &EndScoreDisplayer::changeCoinText);
    expose("changeDistanceText", &EndScoreDisplayer::changeDistanceText);
    expose("startDistanceCount", &EndScoreDisplayer::startDistanceCount);
    expose("BestDistance", &EndScoreDisplayer::BestDistance);
    expose("showButtons", &EndScoreDisplayer::showButtons);
}

// Both statics outlive any one screen: old subscribers are dropped, and the last paid run is
// forgotten.
void EndScoreDisplayer::resetProcessState() {
    showFullScreenAd.clear();
    creditedRunSerial = -1;
}

SoundController* EndScoreDisplayer::sounds() {
    SoundController* controller = SoundController::Static.get();
    // The flag matters because the count-ups ask for the controller on every tween update; without
    // it each update would log.
    if (!controller && !warnedNoSound_) {
        // The sequence must reach its buttons even in a scene without sounds.
        warnedNoSound_ = true;
        vt::logWarning("EndScoreDisplayer: no started SoundController; the end screen plays silently");
    }
    return controller;
}

void EndScoreDisplayer::onEnabled() {
    buttonsIn_ = false;
    // Callbacks left from an earlier enable compare against this number.
    ++enableCount_;

    const vt::Ref<vt::SceneObject> buttons[3] = {playAgainButton, mainMenuButton, FbButton};
    const float shifts[3] = {kButtonShift, -kButtonShift, kButtonShift};
    for (int b = 0; b < 3; ++b) {
        vt::SceneObject* button = buttons[b].get();
        if (!button) {
            vt::logWarning("EndScoreDisplayer: button ", b, " (play again, main menu, share) is not set");
            continue;
        }
        // Recorded before the shift, because showButtons slides back to exactly this position. An
        // unset button is skipped here and there alike.
        originalPositions[b] = button->localPosition();
        button->translate({shifts[b], 0, 0}, vt::Space::Self);
    }

    if (coinsText) coinsText->text = "0";
    if (distancetext) distancetext->text = "0";

    vt::TweenSystem& tweens = vt::tweenSystem();
    // Runs even when coinsText is unset, since its completion is what starts the distance count
    // and so everything after it.
    tweens.tweenNumber(object(), 0, float(GamePlayController::collectedCoinsCounts), 1)
        .after(1.2f)
        .easing(vt::Ease::InOutCubic)
        .callEachUpdate(*this, "changeCoinText")
        .callWhenDone(*this, "startDistanceCount");
    if (coinsText) tweenTextColour(*coinsText, kRed, 1).after(1.2f);

    // Paid at once from the run's own count, so the stored total does not depend on the count-up
    // reaching its end.
    creditRunCoins();

    if (SoundController* s = sounds(); s && s->BgSoundsObj) s->BgSoundsObj->setActive(false);
}

// Works by remembering the last paid serial: with creditedRunSerial 3, run 4 is paid and recorded,
// and a second call during run 4 returns early.
void EndScoreDisplayer::creditRunCoins() {
    // Seeing the same run's screen again (a re-enable, a reload) must not pay its coins twice.
    if (GamePlayController::runSerial == creditedRunSerial) return;
    creditedRunSerial = GamePlayController::runSerial;
    vt::PreferencesStore& store = vt::engine().module<vt::Preferences>().store();
    const int32_t total = store.getInt(PrefsKeys::TotalCoins, 0);
    const int32_t sum = addToStoredTotal(total, GamePlayController::collectedCoinsCounts, PrefsKeys::TotalCoins);
    store.setInt(PrefsKeys::TotalCoins, sum);
}

void EndScoreDisplayer::changeCoinText(float value) {
    if (coinsText) coinsText->text = vt::formatRoundedWhole(value);
    if (SoundController* s = sounds()) s->playCoinHit();
}

// Entered when the coin count ends, 1.2 + 1 = 2.2 s after enabling, so this tween needs no delay
// of its own.
void EndScoreDisplayer::startDistanceCount() {
    vt::tweenSystem()
        .tweenNumber(object(), 0, float(GamePlayController::distanceTravelled), 1)
        .easing(vt::Ease::InOutCubic)
        .callEachUpdate(*this, "changeDistanceText")
        .callWhenDone(*this, "BestDistance");
    if (SoundController* s = sounds()) s->PlayPowerPickUp();
    if (distancetext) tweenTextColour(*distancetext, kRed, 1);
}

void EndScoreDisplayer::changeDistanceText(float value) {
    if (SoundController* s = sounds()) s->playCoinHit();
    if (distancetext) distancetext->text = vt::formatRoundedWhole(value) + "m";
}

void EndScoreDisplayer::BestDistance() {
    vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
    const int distance = GamePlayController::distanceTravelled;
    // Strictly less, so equalling the record is no new best: a stored 500 with a run of 500 shows
    // no sticker. The record is stored even if the sticker or camera is missing.
    if (store.getFloat(PrefsKeys::BestDistance, 0) < float(distance)) {
        if (NewSticker) {
            NewSticker->setActive(true);
            vt::tweenSystem().tweenScaleTo(*NewSticker, {3, 3, 3}, 0.5f);
        } else {
            vt::logWarning("EndScoreDisplayer: no NewSticker to show the new best");
        }
        if (vt::Camera* camera = vt::Camera::main(engine())) {
            vt::tweenSystem().punch(camera->object(), vt::PoseChannel::Rotation, {0.3f, 0.3f, 0.3f}, 0.5f);
        } else {
            vt::logWarning("EndScoreDisplayer: no main camera to wobble for the new best");
        }
        store.setFloat(PrefsKeys::BestDistance, float(distance));
    }
    // Read after the store above, so a new best shows here straight away; otherwise the old record
    // appears.
    if (bestDistanceText) {
        bestDistanceText->text = vt::formatRoundedWhole(store.getFloat(PrefsKeys::BestDistance, 0)) + "m";
    }
    schedule("showButtons", 0.5f);
}

void EndScoreDisplayer::showButtons() {
    if (SoundController* s = sounds()) s->PlaySlider();
    // Subscribers run before the buttons move, inside this call.
    if (showFullScreenAd.hasSubscribers()) showFullScreenAd.raise();

    const vt::Ref<vt::SceneObject> buttons[3] = {playAgainButton, mainMenuButton, FbButton};
    // Seconds from this call. With 0.5 s slides the buttons move at 0-0.5, 0.6-1.1 and 1.3-1.8 s,
    // so each one rests before the next starts.
    const float delays[3] = {0, 0.6f, 1.3f};
    vt::TweenSystem& tweens = vt::tweenSystem();
    vt::Tween last;
    for (int b = 0; b < 3; ++b) {
        if (vt::SceneObject* button = buttons[b].get()) {
            vt::Tween slide = tweens.tweenPositionTo(*button, originalPositions[b], 0.5f)
                                  .inLocalSpace()
                                  .easing(vt::Ease::InOutBounce)
                                  .after(delays[b]);
            // The share button has the longest delay, so its end means all are in.
            if (b == 2) last = slide;
        }
    }
    // Without a share button, a plain timer of the same length says when the buttons are in.
    if (!last.running()) last = tweens.tweenNumber(object(), 0, 1, 0.5f).after(delays[2]);
    // Copied into the callback: one made under enable 1 finds enableCount_ at 2 after a re-enable
    // and does nothing. The Ref covers a screen that is gone by then.
    const int enable = enableCount_;
    last.callWhenDone([self = vt::Ref<EndScoreDisplayer>(this), enable] {
        // A slide-in left over from an earlier enable does not count for this one.
        if (self && self->enableCount_ == enable) self->buttonsIn_ = true;
    });
}

}  // namespace velotrax
