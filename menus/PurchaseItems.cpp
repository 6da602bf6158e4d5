/*
 * Sells two upgrades for coins, keeping the owned counts in the preferences store and showing them
 * with a text and four indicators. onStarted fills the display from the store; after that onFrame
 * sends a release to onRelease, which buys or leaves, and a press to onPress, which changes only
 * looks and sound. Each purchase reads its count from the store again, so no member holds a copy
 * that could go stale.
 */
#include "menus/PurchaseItems.h"

#include <array>
#include <string>

#include "menus/ButtonPick.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "ride_ui/TotalCoins.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

constexpr const char* kPanel = "PurchaseItems";

// Looked up afresh for each purchase; callers must test for null and then refuse the sale.
TotalCoins* wallet() {
    TotalCoins* found = TotalCoins::staticInstance.get();
    if (!found) vt::logWarning(kPanel, ": no wallet in this scene; nothing can be bought");
    return found;
}

}  // namespace

void PurchaseItems::onStarted() {
    const vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
    NitrousCountTxt->text = std::to_string(store.getInt(PrefsKeys::NitrousCount, 0));
    // A key that was never stored reads as 0, which switches the four indicators off.
    showMagnetLevel(store.getInt(PrefsKeys::MagnetCount, 0));
}

void PurchaseItems::onEnabled() { opening_.mark(engine()); }

void PurchaseItems::onFrame() {
    if (opening_.isNow(engine())) return;
    const vt::Input& input = engine().module<vt::Input>();
    // The release first, then the press.
    if (input.pointerWentUp() && !onRelease()) return;
    // A release on "BackBtn" may have closed the shop, and a press in the same frame must not
    // click or light a button there.
    if (!isActiveAndEnabled()) return;
    if (input.pointerWentDown()) onPress();
}

bool PurchaseItems::onRelease() {
    // The looks are restored before the pick, so a release beside the buttons still clears a
    // pressed texture.
    showButtonLook(BuyNitrousRender, BuyNitrousTexture, 0, kPanel);
    showButtonLook(BuyMagnetRender, BuyMagnetTexture, 0, kPanel);
    showButtonLook(BackRender, BackTexture, 0, kPanel);
    const std::optional<vt::RayHit> picked =
        pickButton(engine(), Cam.get(), engine().module<vt::Input>().pointerPosition(), kUnlimitedPickDistance);
    if (!picked) return true;
    const std::string name = pickedName(*picked);
    if (name == "BuyNitrous") {
        TotalCoins* coins = wallet();
        // A balance equal to the cost is enough: at the default 200, 199 coins are refused and 200
        // accepted. This refusal returns true, so a press in the same frame is still handled.
        if (!coins || coins->getCoinCount() < NitrousCost) return true;
        vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
        const int32_t count = store.getInt(PrefsKeys::NitrousCount, 0);
        // A damaged store can hold more than the limit; that is refused like the limit itself.
        if (count >= kNitrousLimit) return false;
        // The limit test above lets 99 through to become 100; the next attempt is then refused.
        store.setInt(PrefsKeys::NitrousCount, count + 1);
        NitrousCountTxt->text = std::to_string(count + 1);
        coins->deductCoins(NitrousCost);
    } else if (name == "BackBtn") {
        mainmenu->setActive(true);
        Storemenu->setActive(false);
    } else if (name == "BuyMagnet") {
        vt::logInfo("hit Obj");
        buyMagnet();
    }
    return true;
}

void PurchaseItems::buyMagnet() {
    TotalCoins* coins = wallet();
    if (!coins) return;
    vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
    const int32_t count = store.getInt(PrefsKeys::MagnetCount, 0);
    // Both tests come before the first write, so a refusal leaves the count, the coins and the
    // indicators as they were. With 1000 coins at the default cost, count 3 rises to 4 and count 4
    // is refused.
    if (coins->getCoinCount() < MagnetCost || count >= kMagnetLimit) return;
    vt::logInfo("Magnet activated");
    store.setInt(PrefsKeys::MagnetCount, count + 1);
    coins->deductCoins(MagnetCost);
    showMagnetLevel(count + 1);
}

void PurchaseItems::onPress() {
    // Nothing is bought on the press: onRelease picks again at the release point, so sliding off a
    // button before letting go cancels the purchase.
    const std::optional<vt::RayHit> picked =
        pickButton(engine(), Cam.get(), engine().module<vt::Input>().pointerPosition(), kUnlimitedPickDistance);
    if (!picked) return;
    const std::string name = pickedName(*picked);
    if (name == "BuyNitrous") {
        playClickSound();
        showButtonLook(BuyNitrousRender, BuyNitrousTexture, 1, kPanel);
    } else if (name == "BackBtn") {
        showButtonLook(BackRender, BackTexture, 1, kPanel);
    } else if (name == "BuyMagnet") {
        playClickSound();
        showButtonLook(BuyMagnetRender, BuyMagnetTexture, 1, kPanel);
    }
}

void PurchaseItems::showMagnetLevel(int32_t k) {
    if (k < 0 || k > kMagnetLimit) return;
    // Pointers to the members let the loop reach them by index. The array size must keep up with
    // kMagnetLimit, which bounds that loop.
    const std::array<const vt::Ref<vt::SceneObject>*, 4> indicators = {&MagnetPower1, &MagnetPower2, &MagnetPower3,
                                                                       &MagnetPower4};
    // Sets both states, so a lower level also clears indicators: k = 2 turns the first two on and
    // the last two off.
    for (int32_t i = 0; i < kMagnetLimit; ++i) (*indicators[std::size_t(i)])->setActive(i < k);
}

}  // namespace velotrax
