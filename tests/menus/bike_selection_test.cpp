// Bike selection and its purchase popup: browsing with wrap-around, the texts of a bike, press
// looks, buying with the wallet (and the 6000-for-7000 bike), "NO", ownership across a restart,
// the enable step, Escape and P, the chosen bike for the environment scenes, and short content.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "menu_fixture.h"
#include "menus/BIKESelection.h"
#include "menus/MainMenu.h"
#include "menus/buyPopUP.h"

namespace velotrax {
namespace {

using testing::MenuFixture;

// Drives the bike panel and its purchase popup as a player would, by pointer and key, in a small
// scene that also holds the main menu, the out-of-coins panel and the level panel. Each test taps
// a button and then reads back which panels and models are active, the texts, the log and the
// stored values. The bike on show lives in the static BIKEIndex, outside the scene's objects, so a
// test that acts out a restart must reset it as well as rebuild the scene.
class Bikes : public MenuFixture {
protected:
    // Balances in the tests start from these 1000 coins: adding 1000 more, for instance, is why
    // one of them expects 2000 in the store.
    Bikes() { build(1000); }

    // The popup is made before the bike panel and the main menu after it, so each one polls in the
    // frame its neighbour opens it.
    void build(int coins) {
        engine.build([&] {
            popupPanel = &panel("BuyPopup");
            popup = &popupPanel->add<buyPopUP>();
            yes = &button("YES", *popupPanel, {-1.5f, 1});
            no = &button("NO", *popupPanel, {0, -2.5f});  // where "buyBIKE" sits on the panel below
            popup->costText = engine.createObject("Cost", popupPanel).add<vt::Text3D>("");
            popup->uiCamera = *camera;

            bikePanel = &panel("BIKESelectionPanel");
            bikes = &bikePanel->add<BIKESelection>();
            // The order is a contract: a button's position here is also its position in
            // buttonRenders, and the lines below pick "play" as 2 and "buyBIKE" as 3. Moving a
            // name shifts the number in the missing-renderer log line too.
            const char* names[] = {"next", "previous", "play", "buyBIKE", "wwq"};
            const vt::Vec2 spots[] = {{2, -4}, {-2, -4}, {0, -4}, {0, -2.5f}, {2, 3}};
            for (int i = 0; i < 5; ++i) {
                buttonObjs.push_back(&button(names[i], *bikePanel, spots[i]));
                bikes->buttonRenders.push_back(rendererOf(*buttonObjs.back()));
            }
            bikes->buttonTexture = {released, pressed};
            bikes->uiCamera = *camera;
            bikes->playButton = *buttonObjs[2];
            bikes->buyButton = *buttonObjs[3];
            // The scene itself must start with the buttons of bike 0, "play" up and "buyBIKE"
            // hidden, because enabling the panel does not set them for that bike.
            buttonObjs[3]->setActive(false);
            for (int i = 0; i < 6; ++i) {
                models.push_back(&engine.createObject("Model" + std::to_string(i), bikePanel));
                models.back()->setActive(i == 0);
                bikes->BIKEMeshObjs.push_back(*models.back());
            }
            heading = &engine.createObject("Heading", bikePanel).add<vt::Text3D>("");
            speed = &engine.createObject("Speed", bikePanel).add<vt::Text3D>("");
            price = &engine.createObject("Price", bikePanel).add<vt::Text3D>("");
            bikes->headingText = *heading;
            bikes->BIKESpeedDisplayText = *speed;
            bikes->BIKEPriceDisplayText = *price;

            menuPanel = &panel("MainMenuPanel");
            auto& menu = menuPanel->add<MainMenu>();
            menu.uiCamera = *camera;
            outOfCoins = &panel("OutOfCoins");
            levels = &panel("LevelSelection");
            bikes->buyPopUp = *popupPanel;
            bikes->outOfCoinsMenu = *outOfCoins;
            bikes->loadingLevelObj = *levels;
            bikes->menuObj = *menuPanel;
            popup->BIKESelectionMenu = *bikePanel;
        });
        frames(1);  // every panel starts, then only the bike panel stays up
        for (vt::SceneObject* other : {popupPanel, menuPanel, outOfCoins, levels}) other->setActive(false);
        coinPurse = &wallet(coins);
    }
    // Knows just the five buttons of the bike panel; "YES" and "NO" have their own pointers. A
    // misspelt name throws, so the test fails there instead of going on with a null object.
    vt::SceneObject& named(std::string_view name) {
        for (auto* b : buttonObjs)
            if (b->name() == name) return *b;
        throw std::logic_error("no such button");
    }
    // Folds the active flags into one number: -1 when no model is up, the index when one is, -2
    // beyond that. With models 1, 3 and 5 active, found goes -1, 1, -2 and stays at -2. It reads
    // each model's own flag, so a closed panel does not hide the answer.
    int activeModel() const {
        int found = -1;
        for (int i = 0; i < int(models.size()); ++i)
            if (models[i]->activeSelf()) found = found == -1 ? i : -2;
        return found;  // -2: more than one
    }
    // Goes forward through real taps, so going from bike 4 to bike 2 wraps past the last model.
    // The panel must be open and the index one that "next" reaches, or the loop does not end.
    void browseTo(int index) {
        while (BIKESelection::BIKEIndex != index) tap(named("next"));
    }
    // Ownership is a stored 1 exactly; another number, such as 2, does not count.
    bool owned(int bike) { return prefs().getInt(PrefsKeys::isBIKEPurchased(bike)) == 1; }

    vt::SceneObject* popupPanel = nullptr;
    buyPopUP* popup = nullptr;
    vt::SceneObject* yes = nullptr;
    vt::SceneObject* no = nullptr;
    vt::SceneObject* bikePanel = nullptr;
    BIKESelection* bikes = nullptr;
    std::vector<vt::SceneObject*> buttonObjs;
    std::vector<vt::SceneObject*> models;
    vt::Text3D* heading = nullptr;
    vt::Text3D* speed = nullptr;
    vt::Text3D* price = nullptr;
    vt::SceneObject* menuPanel = nullptr;
    vt::SceneObject* outOfCoins = nullptr;
    vt::SceneObject* levels = nullptr;
    TotalCoins* coinPurse = nullptr;
};

TEST_F(Bikes, BrowsingWrapsBothWaysAndShowsExactlyTheBikeOnShow) {
    tap(named("previous"));
    EXPECT_EQ(BIKESelection::BIKEIndex, 5) << "previous on bike 0 shows the last model";
    EXPECT_EQ(activeModel(), 5);
    EXPECT_EQ(heading->text, "MODEL : Truck");
    EXPECT_EQ(speed->text, "Top speed : 180 kmh");
    EXPECT_EQ(price->text, "PRice  :     7000 ");
    EXPECT_TRUE(named("buyBIKE").activeSelf());
    EXPECT_FALSE(named("play").activeSelf());

    tap(named("next"));
    EXPECT_EQ(BIKESelection::BIKEIndex, 0) << "next on the last model shows bike 0";
    EXPECT_EQ(activeModel(), 0);
    EXPECT_EQ(heading->text, "MODEL : Hunter ");
    EXPECT_EQ(price->text, "PRice  :    FREE ");
    EXPECT_TRUE(named("play").activeSelf());
    EXPECT_FALSE(named("buyBIKE").activeSelf());

    std::vector<std::string> headings;
    // Six taps from bike 0 make a full round: i % 6 runs 1, 2, 3, 4, 5, 0, so the last heading
    // collected is that of bike 0 again.
    for (int i = 1; i <= 6; ++i) {
        tap(named("next"));
        EXPECT_EQ(activeModel(), i % 6);
        headings.push_back(heading->text);
    }
    const std::vector<std::string> expected = {"MODEL : Eagle", "MODEL : Racer ", "MODEL : Racer-X",
                                               "MODEL : F1-Bike", "MODEL : Truck",  "MODEL : Hunter "};
    EXPECT_EQ(headings, expected);
}

TEST_F(Bikes, APressClicksLogsAndShowsThePressedLookOfItsButtonOnly) {
    for (std::size_t i = 0; i < buttonObjs.size(); ++i) {
        vt::SceneObject& b = *buttonObjs[i];
        // "buyBIKE" is hidden while bike 0 is on show, and an inactive button cannot be hit.
        if (!b.activeSelf()) b.setActive(true);
        const int before = clicks();
        pressAt(pointOf(b));
        EXPECT_EQ(clicks(), before + 1) << b.name();
        EXPECT_EQ(linesWith("mouse hit on " + b.name()), 1) << b.name();
        // Checks the whole row, not just the pressed button, so a look left behind by an earlier
        // round or set on a neighbour shows up.
        for (std::size_t j = 0; j < buttonObjs.size(); ++j)
            EXPECT_EQ(look(*buttonObjs[j]), i == j ? pressed.get() : released.get()) << b.name() << " " << j;
        // Letting go over empty space ends the press without an action; a release on "play" would
        // close the panel before the remaining buttons had their turn.
        releaseAt(emptyPoint());
        EXPECT_EQ(look(b), released.get()) << b.name();
    }
    EXPECT_TRUE(bikePanel->activeSelf()) << "\"wwq\" has a look and no action";
}

// One row of the purchase table: the balance before buying and what should follow. When affordable
// is false the test stops before it reads cost and left.
struct Purchase {
    int bike;
    int coins;
    bool affordable;
    const char* cost;
    int left;  // after "YES"
};

// GoogleTest finds this function by argument lookup and uses it to describe the row in its output;
// without it the struct would be printed as raw bytes.
void PrintTo(const Purchase& p, std::ostream* os) { *os << "bike " << p.bike << " with " << p.coins << " coins"; }

class Buying : public Bikes, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Buying, TheCachedBalanceDecidesAndYesPaysTheChargedPrice) {
    const Purchase& c = GetParam();
    // AddCoins takes a difference, not a new balance. From the starting 1000, a row with 999 adds
    // -1 and a row with 9000 adds 8000.
    coinPurse->AddCoins(c.coins - coinPurse->totalCoins);
    browseTo(c.bike);
    tap(named("buyBIKE"));
    EXPECT_FALSE(bikePanel->activeSelf());
    // Exactly one of the two panels opens, and the bike panel closes in either case.
    EXPECT_EQ(popupPanel->activeSelf(), c.affordable);
    EXPECT_EQ(outOfCoins->activeSelf(), !c.affordable);
    if (!c.affordable) return;
    EXPECT_EQ(popup->costText->text, c.cost);
    tap(*yes);
    EXPECT_TRUE(owned(c.bike));
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), c.left);
    EXPECT_EQ(coinPurse->coinsTxt->text, std::to_string(c.left));
    EXPECT_EQ(linesWith("BuyPopup    YES"), 1);
    EXPECT_EQ(linesEqual(std::to_string(c.bike)), 1) << "the bought index is logged";
    EXPECT_TRUE(bikePanel->activeSelf());
    EXPECT_FALSE(popupPanel->activeSelf());
    EXPECT_TRUE(named("play").activeSelf()) << "the play button replaces the buy button at once";
    EXPECT_FALSE(named("buyBIKE").activeSelf());
}

// The rows sit at the edges of the charged price. Bike 1 is refused at 999 and leaves 0 at 1000;
// bike 3 leaves 9000 - 4000 = 5000. Bike 5 is sold at 6999, below the 7000 on its panel, and
// leaves 6999 - 6000 = 999.
INSTANTIATE_TEST_SUITE_P(Bikes, Buying,
                         ::testing::Values(Purchase{1, 999, false, "", 999}, Purchase{1, 1000, true, " 1000", 0},
                                           Purchase{3, 9000, true, " 4000", 5000},
                                           Purchase{5, 6000, true, " 6000", 0},
                                           Purchase{5, 6999, true, " 6000", 999}));

TEST_F(Bikes, NoReturnsWithNothingChangedAndItsReleaseStaysWithThePopup) {
    browseTo(2);
    // Without these coins the buy button could lead to the out-of-coins panel, and there would be
    // no "NO" to tap.
    coinPurse->AddCoins(5000);
    // Read after the top-up, so the later comparison isolates what the popup did.
    const int coins = prefs().getInt(PrefsKeys::TotalCoins);
    tap(named("buyBIKE"));
    ASSERT_TRUE(popupPanel->activeSelf());
    tap(*no);  // over the spot of "buyBIKE" on the panel it re-opens
    EXPECT_TRUE(bikePanel->activeSelf());
    EXPECT_FALSE(popupPanel->activeSelf()) << "the bike panel did not act on the popup's release";
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), coins);
    // Declining leaves the key absent; it does not write a 0.
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::isBIKEPurchased(2)));
    EXPECT_TRUE(named("buyBIKE").activeSelf());
}

TEST_F(Bikes, OwnershipOutlivesARestartOfTheGame) {
    coinPurse->AddCoins(3000);
    browseTo(2);
    tap(named("buyBIKE"));
    tap(*yes);
    ASSERT_TRUE(owned(2));

    // A new process: statics back to their first values, a fresh scene over the same store.
    content::resetProcessState();
    for (vt::SceneObject* o : {popupPanel, bikePanel, menuPanel, outOfCoins, levels}) engine.destroy(*o);
    // build() appends to these two lists, so old entries would stay in front and named() would
    // look at destroyed buttons first. The single pointers need no clearing, as build() assigns
    // them anew.
    buttonObjs.clear();
    models.clear();
    frames(1);
    build(0);
    browseTo(2);
    EXPECT_TRUE(named("play").activeSelf());
    EXPECT_FALSE(named("buyBIKE").activeSelf());
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 0);
}

TEST_F(Bikes, EnablingRefreshesOnlyTheButtonsOfABikeOtherThanZero) {
    // Bike 0: the buttons stay as they were left, even both showing.
    named("play").setActive(true);
    // Browsing leaves just one of the two buttons up, so both still showing after the panel is
    // toggled proves that nothing refreshed them.
    named("buyBIKE").setActive(true);
    bikePanel->setActive(false);
    bikePanel->setActive(true);
    EXPECT_TRUE(named("play").activeSelf());
    EXPECT_TRUE(named("buyBIKE").activeSelf());

    browseTo(4);
    // A marker text that no bike has: if enabling rewrote the heading, the marker would be gone.
    heading->text = "left as it was";
    bikePanel->setActive(false);
    // Stored while the panel is closed and without a tap, so the enable step is the one thing that
    // can bring the change to the buttons.
    prefs().setInt(PrefsKeys::isBIKEPurchased(4), 1);
    bikePanel->setActive(true);
    EXPECT_TRUE(named("play").activeSelf());
    EXPECT_FALSE(named("buyBIKE").activeSelf());
    EXPECT_EQ(heading->text, "left as it was") << "texts are not refreshed on enabling";
}

TEST_F(Bikes, PlayLeadsOnEscapeGoesBackWithoutQuittingAndPAddsCoins) {
    tap(named("play"));
    EXPECT_TRUE(levels->activeSelf());
    EXPECT_FALSE(bikePanel->activeSelf());

    levels->setActive(false);
    bikePanel->setActive(true);
    frames(1);
    keyUp(vt::Key::Escape);
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_FALSE(bikePanel->activeSelf());
    EXPECT_FALSE(vt::quitRequested()) << "the menu it opens does not take the same Escape as a quit";

    menuPanel->setActive(false);
    bikePanel->setActive(true);
    const int before = prefs().getInt(PrefsKeys::TotalCoins);
    keyUp(vt::Key::P);
    // The key must raise the stored total and the cached balance together, since purchases are
    // decided on the cached one.
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), before + 999999);
    EXPECT_EQ(coinPurse->totalCoins, before + 999999);
}

TEST_F(Bikes, TheChosenBikeIsTheOneOnShowOnlyWhenItIsOwned) {
    struct Case {
        int index;
        int storedOwnership;  // under the index's key; 0: absent
        int ridden;
        bool warns;
    };
    // Bike 0 needs no stored ownership and gives no warning. Bike 3 is ridden with a stored 1 and
    // falls back to 0 without it. A stored 2 is not ownership, and index 6 falls back even with a
    // 1 under its key, as does -1.
    const Case cases[] = {{0, 0, 0, false}, {3, 1, 3, false}, {3, 0, 0, true},
                          {5, 2, 0, true},  {6, 1, 0, true},  {-1, 0, 0, true}};
    for (const Case& c : cases) {
        // Row two stores bike 3 as owned and row three needs the same bike unowned, so nothing may
        // carry over.
        prefs().eraseAll();
        if (c.storedOwnership) prefs().setInt(PrefsKeys::isBIKEPurchased(c.index), c.storedOwnership);
        BIKESelection::BIKEIndex = c.index;
        // The log keeps growing over the rows, so each row counts just the lines it added.
        const int warningsBefore = linesWith("riding bike 0");
        EXPECT_EQ(BIKESelection::chosenBike(prefs()), c.ridden) << c.index;
        EXPECT_EQ(linesWith("riding bike 0") - warningsBefore, c.warns ? 1 : 0) << c.index;
    }
}

TEST_F(Bikes, ShortOrLongContentIsLoggedOrKeptWithoutCrashing) {
    // Models past the table show the previous bike's texts and cannot be bought.
    for (int i = 6; i < 8; ++i) {
        models.push_back(&engine.createObject("Model" + std::to_string(i), bikePanel));
        bikes->BIKEMeshObjs.push_back(*models.back());
    }
    // Bike 5 is the last one with texts of its own, which is why its "Truck" heading is still
    // there on model 6.
    browseTo(5);
    browseTo(6);
    EXPECT_EQ(activeModel(), 6);
    EXPECT_EQ(heading->text, "MODEL : Truck");
    tap(named("buyBIKE"));
    EXPECT_TRUE(bikePanel->activeSelf());
    EXPECT_FALSE(popupPanel->activeSelf());

    // Too few renderers: the press logs, the release still browses.
    bikes->buttonRenders.resize(3);
    // Three renderers are left, positions 0 to 2, and "wwq" is at position 4, the number the log
    // line names.
    pressAt(pointOf(named("wwq")));
    EXPECT_EQ(linesWith("button renderer 4 is missing"), 1);
    releaseAt(emptyPoint());

    // No models at all.
    bikes->BIKEMeshObjs.clear();
    tap(named("next"));
    EXPECT_EQ(linesWith("no bike models"), 1);

    // No wallet: the purchase logs and the panel stays.
    TotalCoins::resetProcessState();
    // Set directly, because with the model list empty there is nothing to browse. Bike 1 is in the
    // table and not owned, so the purchase gets as far as asking for the wallet.
    BIKESelection::BIKEIndex = 1;
    tap(named("buyBIKE"));
    EXPECT_EQ(linesWith("no wallet"), 1);
    EXPECT_TRUE(bikePanel->activeSelf());
}

TEST_F(Bikes, YesWithoutAWalletStoresNothing) {
    coinPurse->AddCoins(1000);
    browseTo(1);
    tap(named("buyBIKE"));
    ASSERT_TRUE(popupPanel->activeSelf());
    // The wallet goes after the popup has opened, so the balance check has already passed and
    // "YES" itself has to notice the loss.
    TotalCoins::resetProcessState();
    tap(*yes);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::isBIKEPurchased(1)));
    // The starting 1000 plus the 1000 added above: nothing was charged.
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 2000);
    EXPECT_EQ(linesWith("is not bought"), 1);
    EXPECT_TRUE(bikePanel->activeSelf());
}

}  // namespace
}  // namespace velotrax
