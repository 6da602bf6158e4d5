/*
 * Keeps the coin total in the preferences store and mirrors it into a cached field and a text.
 * Each change reads the stored total, writes the new one and then calls UpdateCoins, which reads
 * the store again, so the write has to come before that call.
 */
#include "ride_ui/TotalCoins.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "shell/CoinTotals.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

void TotalCoins::resetProcessState() { staticInstance.reset(); }

void TotalCoins::onStarted() {
    staticInstance = this;
    UpdateCoins();
}

void TotalCoins::onFrame() {
    // Developer key.
    if (engine().module<vt::Input>().keyWentDown(vt::Key::G)) AddCoins(1000);
}

void TotalCoins::AddCoins(int32_t coins) {
    vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
    store.setInt(PrefsKeys::TotalCoins,
                 addToStoredTotal(store.getInt(PrefsKeys::TotalCoins, 0), coins, PrefsKeys::TotalCoins));
    UpdateCoins();
}

void TotalCoins::deductCoins(int32_t coins) {
    vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
    // The amount is widened to 64 bits before the minus sign, because -2147483648 has no positive
    // counterpart in 32 bits. Paying 30 out of 100 adds -30 and stores 70.
    store.setInt(PrefsKeys::TotalCoins, addToStoredTotal(store.getInt(PrefsKeys::TotalCoins, 0),
                                                         -int64_t(coins), PrefsKeys::TotalCoins));
    UpdateCoins();
}

int32_t TotalCoins::getCoinCount() {
    return engine().module<vt::Preferences>().store().getInt(PrefsKeys::TotalCoins, 0);
}

void TotalCoins::ClearCoins() {
    engine().module<vt::Preferences>().store().eraseAll();
    UpdateCoins();
}

void TotalCoins::UpdateCoins() {
    // The cache is refreshed before the text is checked, so totalCoins is current even on a wallet
    // that shows nothing.
    totalCoins = getCoinCount();
    // A wallet without its text still pays: callers go on with their own steps after paying.
    if (!coinsTxt) {
        vt::logWarning("TotalCoins on '", object().name(), "' has no coinsTxt; the total ", totalCoins,
                       " is not shown");
        return;
    }
    coinsTxt->text = std::to_string(totalCoins);
}

}  // namespace velotrax
