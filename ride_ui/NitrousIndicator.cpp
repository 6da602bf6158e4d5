/*
 * Burns the reserve frame by frame and keeps the counter, the bar and the bike's speed multiplier
 * in step with it. Others switch isNitrousOn on; onFrame then lowers the shared NitrousCount and
 * passes through UpdateNitrousDisplay, the one place that ends a burn. The reserve is static, so
 * it needs onEnabled to load it afresh.
 */
#include "ride_ui/NitrousIndicator.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tween_system.h"
#include "ride/playerBIKEControl.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

// At least three digits, zero-padded after any sign; words such as "NaN" stay as they are.
std::string threeDigits(float value) {
    std::string text = vt::formatRoundedWhole(value);
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return text;
    // 7 becomes 007 and -5 becomes -005; longer numbers are left whole.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace

NitrousIndicator::NitrousIndicator() {
    expose("UpdateNitrousDisplay", &NitrousIndicator::UpdateNitrousDisplay);
    expose("ChangeTextValue", &NitrousIndicator::ChangeTextValue);
    expose("timerDone", &NitrousIndicator::timerDone);
}

void NitrousIndicator::resetProcessState() {
    Static.reset();
    NitrousCount = 0;
}

void NitrousIndicator::onEnabled() {
    // Every run starts from what was bought; burning never lowers the stored count.
    NitrousCount = float(engine().module<vt::Preferences>().store().getInt(PrefsKeys::NitrousCount, 0));
    Static = this;
    UpdateNitrousDisplay();
}

void NitrousIndicator::UpdateNitrousDisplay() {
    // The burn ends at 1, not 0: a reserve falling from 1.2 to 0.9 stops the boost, and the 0.9
    // stays, shown as 001.
    if (NitrousCount <= 1) {
        isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
    countDown->text = threeDigits(NitrousCount);
    if (vt::SceneObject* b = bar.get()) {
        // A damaged reserve (not a number) shows as empty rather than as a broken bar.
        const float share = fullReserve > 0 && NitrousCount > 0 ? std::min(NitrousCount / fullReserve, 1.0f) : 0.0f;
        const vt::Vec3 scale = b->localScale();
        // An empty bar is hidden with x scale 1, so a zero scale is never written.
        b->setLocalScale({share > 0 ? share : 1.0f, scale.y, scale.z});
        b->setActive(share > 0);
    }
}

void NitrousIndicator::onFrame() {
    if (!isNitrousOn) return;
    // Set before the refresh below, which may put it back to 1 in the same frame; the other order
    // would leave the boost on after the reserve ran out.
    playerBIKEControl::isDoubleSpeed = 1.8f;
    NitrousCount -= nitrousDecrementSpeed * engine().time().deltaTime;
    NitrousCount = std::clamp(NitrousCount, 0.0f, 100.0f);
    UpdateNitrousDisplay();
}

void NitrousIndicator::ChangeTextValue(float countNumber) {
    countDown->text = vt::formatRoundedWhole(countNumber);
}

void NitrousIndicator::timerDone() {
    auto& tweens = engine().module<vt::TweenSystem>();
    tweens.tweenRotationTo(*scaler, {0, 0, 180}, 0.3f);
    tweens.tweenPositionTo(object(), {-20, 0, 0}, 1.0f).easing(vt::Ease::InOutBack);
}

void NitrousIndicator::destroyTimer(const void* /*sender*/, const void* /*eventArgs*/) {
    engine().destroy(object());
}

}  // namespace velotrax
