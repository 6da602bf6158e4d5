/*
 * Looks up the clicked object's tag in a fixed price table, buys the vehicle if it is not owned
 * yet, then selects it and closes the panel. Coins, ownership and selection are each changed in
 * the manager and written to the preferences in the same click, so the two stay in step.
 */
#include "shell/UseClick.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/sprite.h"
#include "shell/CoinTotals.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

struct PriceRow {
    std::string_view tag;
    VehiclePrice price;
};

constexpr std::array<PriceRow, 6> kPrices{{
    {"Use1", {0, 0}},
    {"Use2", {1, 500}},
    {"Use3", {2, 1000}},
    {"Use4", {3, 2000}},
    {"Use5", {4, 5000}},
    {"Use6", {5, 10000}},
}};

}  // namespace

VehiclePrice vehiclePriceForTag(std::string_view tag) {
    for (const PriceRow& row : kPrices)
        if (row.tag == tag) return row.price;
    return {0, 0};
}

UseClick::UseClick() { expose("HidePopup", &UseClick::HidePopup); }

void UseClick::OnClick() {
    const std::string& tag = object().tag();
    vt::logInfo("Use Click: ", tag);
    MainManager& mm = *m_MainManager;
    const VehiclePrice choice = vehiclePriceForTag(tag);
    const int a = choice.index;
    const int p = choice.price;
    const int owned = mm.CarArray[a];
    vt::logInfo("Selected Car: ", a, " ", p, " ", mm.iTotalCoin, " ", owned);

    vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    if (owned == 0) {
        // A total equal to the price is enough: "Use3" costs 1000, so 1000 coins buy it and 999
        // return here with nothing changed.
        if (mm.iTotalCoin < p) return;  // cannot afford: nothing bought, the panel stays open
        mm.iTotalCoin = addToStoredTotal(mm.iTotalCoin, -int64_t(p), PrefsKeys::TOTAL_COIN);
        prefs.setInt(PrefsKeys::TOTAL_COIN, mm.iTotalCoin);
        mm.CarArray[a] = 1;
        prefs.setInt(PrefsKeys::CAR_ARRAY(a), 1);
    }
    // Must come before HidePopup, which builds the title picture's name from iSelectedCar.
    mm.iSelectedCar = a;
    prefs.setInt(PrefsKeys::SELECTED_CAR, a);
    HidePopup();
    mm.UpdateItems();
}

void UseClick::HidePopup() {
    MainManager& mm = *m_MainManager;
    mm.m_Items->setActive(false);
    setTitleGroupActive(mm, true);
    vt::Ref<vt::Sprite> picture(mm.m_Penguin->get<vt::Sprite>());
    // Indexes start at 0 and sprite names at 1, so index 2 shows "car3".
    picture->spriteName = "car" + std::to_string(mm.iSelectedCar + 1);
}

}  // namespace velotrax
