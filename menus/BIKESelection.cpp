/*
 * Runs the bike shop panel: it steps through the models, shows each one's texts, and offers either
 * play or buy depending on whether the stored preferences mark the bike as owned. Each frame the
 * pointer is read; a press only changes a button's look, and the release carries out the action.
 * BIKEIndex outlives the panel and also tells chosenBike which bike to ride, so browsing alone
 * changes the choice. Buying deducts nothing here: the price is handed to buyPopUP and that popup
 * is opened in place of this panel.
 */
#include "menus/BIKESelection.h"

#include <array>
#include <string>

#include "menus/buyPopUP.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "ride_ui/TotalCoins.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

struct Bike {
    const char* model;
    const char* speed;
    const char* price;
    int32_t charged;  // what the purchase tests and deducts; bike 5's label says more
};

constexpr std::array<Bike, BIKESelection::kBikeCount> kBikes = {{
    {"MODEL : Hunter ", "Top speed : 120 kmh", "PRice  :    FREE ", 0},
    {"MODEL : Eagle", "Top speed : 130 kmh", "PRice  :     1000 ", 1000},
    {"MODEL : Racer ", "Top speed : 130 kmh", "PRice  :     3000 ", 3000},
    {"MODEL : Racer-X", "Top speed : 140 kmh", "PRice  :     4000 ", 4000},
    {"MODEL : F1-Bike", "Top speed : 160 kmh", "PRice  :     5000 ", 5000},
    {"MODEL : Truck", "Top speed : 180 kmh", "PRice  :     7000 ", 6000},
}};

// Button names in the order of buttonRenders.
constexpr std::array<std::string_view, 5> kButtons = {"next", "previous", "play", "buyBIKE", "wwq"};

constexpr const char* kPanel = "BIKESelection";

// Bike 0 is free and so never for sale; valid indices run from 1 to kBikeCount - 1. Callers test
// this before using the index on the store or the price table.
bool isBuyable(int32_t index) { return index >= 1 && index < BIKESelection::kBikeCount; }

// Only a stored 1 means owned; bike 0 is the caller's business.
bool storedAsOwned(const vt::PreferencesStore& store, int32_t index) {
    // A missing key reads as 0, so a bike with no record counts as not owned.
    return store.getInt(PrefsKeys::isBIKEPurchased(index), 0) == 1;
}

void setActive(const vt::Ref<vt::SceneObject>& object, bool on) { object->setActive(on); }

}  // namespace

BIKESelection::BIKESelection() {
    expose("showNextBIKE", &BIKESelection::showNextBIKE);
    expose("showPreviousBIKE", &BIKESelection::showPreviousBIKE);
    expose("showBIKEINFO", &BIKESelection::showBIKEINFO);
    expose("purchaseBIKEs", &BIKESelection::purchaseBIKEs);
}

void BIKESelection::resetProcessState() { BIKEIndex = 0; }

// Browsing can leave BIKEIndex on a bike that was never bought, so ownership is checked again
// here. With index 3 and no stored 1 for it, a warning is logged and bike 0 is ridden; BIKEIndex
// itself keeps its 3.
int BIKESelection::chosenBike(const vt::PreferencesStore& store) {
    const int32_t index = BIKEIndex;
    if (index == 0) return 0;
    if (isBuyable(index) && storedAsOwned(store, index)) return index;
    vt::logWarning("The chosen bike ", index, " is not an owned bike; riding bike 0");
    return 0;
}

void BIKESelection::onEnabled() {
    // Marks the frame of opening, which onFrame then skips, so the click or key that opened the
    // panel is not taken as input to it as well.
    opening_.mark(engine());
    if (BIKEIndex == 0) return;
    const bool owned = storedAsOwned(engine().module<vt::Preferences>().store(), BIKEIndex);
    setActive(playButton, owned);
    setActive(buyButton, !owned);
}

void BIKESelection::onFrame() {
    if (opening_.isNow(engine())) return;
    const vt::Input& input = engine().module<vt::Input>();
    const vt::Vec3 pointer(input.pointerPosition(), 0);
    if (input.pointerWentDown()) MouseDown(pointer);
    // Handling input can close this panel, so it is checked after each step; without that, one
    // frame could act on a panel that has already handed over to another.
    if (!isActiveAndEnabled()) return;
    if (input.pointerWentUp()) MouseUp(pointer);
    if (!isActiveAndEnabled()) return;
    if (input.keyWentUp(vt::Key::Escape)) {
        setActive(menuObj, true);
        object().setActive(false);
        return;
    }
    // Developer key.
    if (input.keyWentUp(vt::Key::P)) {
        if (TotalCoins* wallet = TotalCoins::staticInstance.get())
            wallet->AddCoins(999999);
        else
            vt::logWarning(kPanel, ": no wallet in this scene; P adds nothing");
    }
}

void BIKESelection::MouseDown(vt::Vec3 position) {
    const std::optional<vt::RayHit> pressed = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    if (!pressed) return;
    playClickSound();
    const std::string name = pickedName(*pressed);
    vt::logInfo("mouse hit on ", name);
    // The position in kButtons is also the index into buttonRenders, so the two must keep the same
    // order. Look 1 is pressed, look 0 is at rest.
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        if (name == kButtons[i]) showButtonLook(buttonRenders, i, buttonTexture, 1, kPanel);
}

void BIKESelection::MouseUp(vt::Vec3 position) {
    // Every button returns to rest before the pick, so a press that is dragged off and released
    // over nothing does not leave one looking pressed.
    for (std::size_t i = 0; i < buttonRenders.size(); ++i) showButtonLook(buttonRenders, i, buttonTexture, 0, kPanel);
    hit = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    if (!hit) return;
    const std::string name = pickedName(*hit);
    if (name == "next") {
        showNextBIKE();
    } else if (name == "previous") {
        showPreviousBIKE();
    } else if (name == "play") {
        setActive(loadingLevelObj, true);
        object().setActive(false);
    } else if (name == "buyBIKE") {
        purchaseBIKEs();
    }
}

void BIKESelection::showNextBIKE() {
    if (BIKEMeshObjs.empty()) {
        vt::logWarning(kPanel, ": no bike models to browse");
        return;
    }
    BIKEIndex += 1;
    // Wraps past the end: with six models, 5 becomes 6 and then 0. All models are hidden before
    // the new one is shown, and empty entries in the list are skipped.
    if (BIKEIndex > int32_t(BIKEMeshObjs.size()) - 1) BIKEIndex = 0;
    for (const auto& model : BIKEMeshObjs)
        if (vt::SceneObject* o = model.get()) o->setActive(false);
    BIKEMeshObjs[std::size_t(BIKEIndex)]->setActive(true);
    showBIKEINFO();
}

void BIKESelection::showPreviousBIKE() {
    if (BIKEMeshObjs.empty()) {
        vt::logWarning(kPanel, ": no bike models to browse");
        return;
    }
    // Stepping back from 0 wraps to this index. It also caps a leftover index: with four models
    // and an old index of 5, the step gives 4, which is cut to 3.
    const int32_t last = int32_t(BIKEMeshObjs.size()) - 1;
    BIKEIndex -= 1;
    if (BIKEIndex < 0) BIKEIndex = last;
    // An index left from a scene with more models comes back into the list.
    if (BIKEIndex > last) BIKEIndex = last;
    for (const auto& model : BIKEMeshObjs)
        if (vt::SceneObject* o = model.get()) o->setActive(false);
    BIKEMeshObjs[std::size_t(BIKEIndex)]->setActive(true);
    showBIKEINFO();
}

void BIKESelection::showBIKEINFO() {
    // Models past the table keep the previous bike's texts and buttons.
    if (BIKEIndex < 0 || BIKEIndex >= kBikeCount) return;
    const Bike& bike = kBikes[std::size_t(BIKEIndex)];
    headingText->text = bike.model;
    BIKESpeedDisplayText->text = bike.speed;
    BIKEPriceDisplayText->text = bike.price;
    // Bike 0 counts as owned without a look at the store, so it always offers play.
    const bool owned = BIKEIndex == 0 || storedAsOwned(engine().module<vt::Preferences>().store(), BIKEIndex);
    setActive(playButton, owned);
    setActive(buyButton, !owned);
}

void BIKESelection::purchaseBIKEs() {
    if (!isBuyable(BIKEIndex)) return;
    TotalCoins* wallet = TotalCoins::staticInstance.get();
    if (!wallet) {
        vt::logWarning(kPanel, ": no wallet in this scene; bike ", BIKEIndex, " cannot be bought");
        return;
    }
    const int32_t price = kBikes[std::size_t(BIKEIndex)].charged;
    if (wallet->totalCoins >= price) {
        // The price is set before the popup is activated, so it is already in place when the popup
        // starts.
        buyPopUP::BIKECost = price;
        setActive(buyPopUp, true);
    } else {
        setActive(outOfCoinsMenu, true);
    }
    // The panel closes whichever of the two popups was opened; the earlier returns leave it open.
    object().setActive(false);
}

}  // namespace velotrax
