/*
 * Requests an advert on a click and collects its outcome later, since OnClick does not wait for a
 * result. The outcome arrives as flags on the manager, which onFrame clears as it handles them,
 * and a completed video leads to AddCoin.
 */
#include "shell/VideoClick.h"

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/label.h"
#include "services/MCAdNetworkManager.h"
#include "shell/CoinTotals.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

VideoClick::VideoClick() { expose("AddCoin", &VideoClick::AddCoin); }

void VideoClick::OnClick() {
    vt::logInfo("Video Click");
    MCAdNetworkManager::Instance().ShowRewardedAd();
}

void VideoClick::onFrame() {
    MainManager& mm = *m_MainManager;
    if (mm.isVideoFailed) {
        mm.isVideoFailed = false;
        vt::logInfo("Reward Failed!");
    }
    if (mm.isVideoCompleted) {
        // Cleared before paying, so one completion is not paid again on the next frame.
        mm.isVideoCompleted = false;
        AddCoin();
    }
}

void VideoClick::AddCoin() {
    MainManager& mm = *m_MainManager;
    mm.btnVideo->setActive(false);  // one reward per opening of the items panel
    mm.iTotalCoin = addToStoredTotal(mm.iTotalCoin, RewardCoins, PrefsKeys::TOTAL_COIN);
    engine().module<vt::Preferences>().store().setInt(PrefsKeys::TOTAL_COIN, mm.iTotalCoin);
    // The balance label is optional: if it is not active, the new total is already stored and only
    // the text update is skipped.
    if (vt::SceneObject* balance = engine().findActive("Label - Coin2"))
        if (auto* label = balance->get<vt::Label>()) label->text = std::to_string(mm.iTotalCoin);
}

}  // namespace velotrax
