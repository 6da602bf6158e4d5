// The power-up shop and the free-coins panel: what the shop shows when it starts, nitrous and
// magnet purchases against the wallet and the limits (a damaged count above the limit too), the
// limit stopping the frame's press, the looks and clicks, "BackBtn", a missing wallet, and the
// free-coins panel's two buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "menu_fixture.h"
#include "menus/PurchaseItems.h"
#include "menus/freeCoinsADpromotion.h"

namespace velotrax {
namespace {

using testing::MenuFixture;

// Drives the power-up shop and the free-coins panel through scripted pointer input and checks
// stored counters, coins, button looks, clicks and log lines. A shop test calls open() first,
// which stores the counters, builds the panels, adds the wallet and runs the first frame. Taps
// then go in at the buttons' screen points, and the results are read back from preferences and the
// scene. Table tests call open() once per case, so they first erase the preferences and destroy
// the previous panels. The free-coins test builds its own small scene on the plain menu fixture.
class Shop : public MenuFixture {
protected:
    // Stored counters (absent when not given), then the scene; one frame starts everything.
    void open(std::optional<int> nitrous, std::optional<int> magnets, int coins) {
        // Stored before the scene is built, since the shop reads the counters when it starts. An
        // empty optional leaves the key absent, so the shop has to cope with a first run.
        if (nitrous) prefs().setInt(PrefsKeys::NitrousCount, *nitrous);
        if (magnets) prefs().setInt(PrefsKeys::MagnetCount, *magnets);
        engine.build([&] {
            menuPanel = &panel("MainMenuPanel");
            shopPanel = &panel("StorePanel");
            shop = &shopPanel->add<PurchaseItems>();
            nitrousBtn = &button("BuyNitrous", *shopPanel, {-1.5f, 0});
            magnetBtn = &button("BuyMagnet", *shopPanel, {1.5f, 0});
            // The camera is orthographic, so moving the button back to z = 800 leaves its screen
            // point unchanged and taps still line up with it.
            magnetBtn->setPosition({1.5f, 0, 800});  // the shop's pick has no distance limit
            backBtn = &button("BackBtn", *shopPanel, {-1.5f, -3});
            okayBtn = &button("OkayBtn", *shopPanel, {1.5f, -3});
            shop->Cam = *camera;
            shop->mainmenu = *menuPanel;
            shop->Storemenu = *shopPanel;
            counter = &engine.createObject("NitrousCount", shopPanel).add<vt::Text3D>("scene text");
            shop->NitrousCountTxt = *counter;
            for (int i = 0; i < 4; ++i) {
                indicators.push_back(&engine.createObject("MagnetPower" + std::to_string(i + 1), shopPanel));
                indicators.back()->setActive(i % 2 == 0);  // "1010" as the scene left them
            }
            shop->MagnetPower1 = *indicators[0];
            shop->MagnetPower2 = *indicators[1];
            shop->MagnetPower3 = *indicators[2];
            shop->MagnetPower4 = *indicators[3];
            shop->BuyNitrousRender = rendererOf(*nitrousBtn);
            shop->BuyMagnetRender = rendererOf(*magnetBtn);
            shop->BackRender = rendererOf(*backBtn);
            shop->BuyNitrousTexture = {released, pressed};
            shop->BuyMagnetTexture = {released, pressed};
            shop->BackTexture = {released, pressed};
            // Starts hidden, so finding it active later shows that "BackBtn" opened it.
            menuPanel->setActive(false);
        });
        // Comes last because wallet() also steps the one frame that starts the components, so the
        // shop and the wallet start together.
        coins_ = &wallet(coins);
    }
    // One digit per indicator, MagnetPower1 first, so level 2 reads "1100". It uses each object's
    // own active flag, which does not depend on the panel being active.
    std::string lit() const {
        std::string out;
        for (auto* o : indicators) out += o->activeSelf() ? '1' : '0';
        return out;
    }
    int stored(std::string_view key) { return prefs().getInt(key); }
    int coinsLeft() { return stored(PrefsKeys::TotalCoins); }

    vt::SceneObject* menuPanel = nullptr;
    vt::SceneObject* shopPanel = nullptr;
    PurchaseItems* shop = nullptr;
    vt::SceneObject* nitrousBtn = nullptr;
    vt::SceneObject* magnetBtn = nullptr;
    vt::SceneObject* backBtn = nullptr;
    vt::SceneObject* okayBtn = nullptr;
    vt::Text3D* counter = nullptr;
    // The scene owns these objects and they are destroyed with shopPanel, so the list must be
    // cleared before open() fills it again.
    std::vector<vt::SceneObject*> indicators;
    TotalCoins* coins_ = nullptr;
};

TEST_F(Shop, StartingShowsTheStoredCountersAndLeavesOddMagnetLevelsAlone) {
    struct Case {
        std::optional<int> nitrous, magnets;
        const char* text;
        const char* lit;
    };
    // Levels 0 to 4 light that many indicators from the left. Levels 7 and -1 fall outside that
    // range and leave the scene's "1010" untouched, which no valid level could produce.
    const Case cases[] = {{std::nullopt, std::nullopt, "0", "0000"}, {37, 0, "37", "0000"}, {100, 2, "100", "1100"},
                          {5, 4, "5", "1111"},  {5, 7, "5", "1010"},  {5, -1, "5", "1010"}};
    for (const Case& c : cases) {
        // Without this, a case with absent counters would read the values stored by the case
        // before it.
        prefs().eraseAll();
        indicators.clear();
        // Null in the first round, when there is nothing to remove. The buttons and indicators are
        // children of the shop panel and go with it; the frame after this carries out the
        // destruction before new panels are built.
        if (shopPanel) engine.destroy(*shopPanel), engine.destroy(*menuPanel);
        frames(1);
        open(c.nitrous, c.magnets, 0);
        EXPECT_EQ(counter->text, c.text) << c.text;
        EXPECT_EQ(lit(), c.lit) << c.lit;
    }
}

TEST_F(Shop, NitrousIsBoughtOneUnitAPressUpToTheLimit) {
    struct Case {
        int coins, before, after, coinsAfter;
        const char* text;
    };
    // One unit costs 200 coins and the limit is 100 units. From 99 units and 1000 coins a tap
    // leaves 100 units and 800 coins. Refused cases keep "scene text", because the counter is not
    // rewritten.
    const Case cases[] = {
        {200, 0, 1, 0, "1"},            // exactly the price: the wallet reaches 0
        {199, 0, 0, 199, "scene text"}, // too few coins: silently refused
        {1000, 99, 100, 800, "100"},    // the last unit
        {1000, 100, 100, 1000, "scene text"},
        {1000, 150, 150, 1000, "scene text"},  // a damaged count above the limit is refused too
    };
    for (const Case& c : cases) {
        prefs().eraseAll();
        indicators.clear();
        if (shopPanel) engine.destroy(*shopPanel), engine.destroy(*menuPanel);
        frames(1);
        open(c.before, std::nullopt, c.coins);
        // Starting has already written the stored count here. Overwriting it lets the test tell a
        // refused purchase from one that writes the same number again.
        counter->text = "scene text";
        tap(*nitrousBtn);
        EXPECT_EQ(stored(PrefsKeys::NitrousCount), c.after) << c.before << " with " << c.coins;
        EXPECT_EQ(coinsLeft(), c.coinsAfter) << c.before << " with " << c.coins;
        // The wallet's own label has to follow the stored total, for refused purchases as well.
        EXPECT_EQ(coins_->coinsTxt->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(counter->text, c.text) << c.before << " with " << c.coins;
    }
}

TEST_F(Shop, NitrousAtOrOverTheLimitStopsTheRestOfTheFrame) {
    struct Case {
        int count;
        bool pressSeen;
    };
    // At 99 the release buys the last unit and the frame goes on to the new press. At 100 and 150
    // the release meets the limit and the press is never handled, so there is no click and the
    // look stays released.
    for (const Case c : {Case{99, true}, Case{100, false}, Case{150, false}}) {
        prefs().eraseAll();
        indicators.clear();
        if (shopPanel) engine.destroy(*shopPanel), engine.destroy(*menuPanel);
        frames(1);
        // With 5000 coins the price is never the reason for a refusal, which leaves the limit as
        // the cause.
        open(c.count, std::nullopt, 5000);
        const vt::Vec2 at = pointOf(*nitrousBtn);
        pressAt(at);
        // Read after the first press, so that press's click is not counted.
        const int before = clicks();
        // A release and a new press in one frame: the release is handled first.
        input().releasePointer(at);
        input().pressPointer(at);
        frames(1);
        EXPECT_EQ(clicks() - before, c.pressSeen ? 1 : 0) << c.count;
        EXPECT_EQ(look(*nitrousBtn), c.pressSeen ? pressed.get() : released.get()) << c.count;
    }
}

TEST_F(Shop, MagnetLevelsStopAtFourAndLightTheIndicators) {
    // A level costs 1000 coins, so 1999 pays for exactly one and leaves 999.
    open(std::nullopt, 3, 1999);
    tap(*magnetBtn);
    EXPECT_EQ(stored(PrefsKeys::MagnetCount), 4);
    EXPECT_EQ(lit(), "1111");
    EXPECT_EQ(coinsLeft(), 999);
    EXPECT_EQ(linesWith("hit Obj"), 1);
    EXPECT_EQ(linesWith("Magnet activated"), 1);

    // Brings the wallet to 5999, enough for another level, so the refusal below comes from the
    // limit of four. The tap still logs "hit Obj", but not "Magnet activated".
    coins_->AddCoins(5000);
    tap(*magnetBtn);
    EXPECT_EQ(stored(PrefsKeys::MagnetCount), 4) << "a fifth level is refused";
    EXPECT_EQ(coinsLeft(), 5999);
    EXPECT_EQ(linesWith("hit Obj"), 2);
    EXPECT_EQ(linesWith("Magnet activated"), 1);
}

TEST_F(Shop, TooFewCoinsForAMagnetChangesNothing) {
    // One coin short of the price, with the level well below the limit.
    open(std::nullopt, 1, 999);
    tap(*magnetBtn);
    EXPECT_EQ(stored(PrefsKeys::MagnetCount), 1);
    EXPECT_EQ(lit(), "1000");
    EXPECT_EQ(coinsLeft(), 999);
}

TEST_F(Shop, PressLooksAndClicksAndTheBackButton) {
    open(std::nullopt, std::nullopt, 0);
    struct Case {
        vt::SceneObject* button;
        bool clicks;
    };
    // The two buy buttons click when pressed, "BackBtn" changes its look silently, and "OkayBtn"
    // does neither. "BackBtn" comes last because its release is tested separately after the loop.
    for (const Case& c : {Case{nitrousBtn, true}, Case{magnetBtn, true}, Case{backBtn, false}, Case{okayBtn, false}}) {
        const int before = clicks();
        pressAt(pointOf(*c.button));
        EXPECT_EQ(clicks() - before, c.clicks ? 1 : 0) << c.button->name();
        // Checks every textured button each time, so a press that also changed a neighbour would
        // show. For "OkayBtn" none of the three matches and all must look released.
        for (auto* b : {nitrousBtn, magnetBtn, backBtn})
            EXPECT_EQ(look(*b), b == c.button ? pressed.get() : released.get()) << c.button->name() << " " << b->name();
        if (c.button == backBtn) break;
        // Letting go away from the button restores its look without acting on it, so the shop
        // stays open.
        releaseAt(emptyPoint());
        EXPECT_EQ(look(*c.button), released.get());
        EXPECT_TRUE(shopPanel->activeSelf()) << c.button->name();
    }
    releaseAt(pointOf(*backBtn));
    EXPECT_EQ(look(*backBtn), released.get());
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_FALSE(shopPanel->activeSelf());
}

TEST_F(Shop, WithoutAWalletNothingIsBoughtAndTheShopGoesOn) {
    // Ten units, level 0 and 5000 coins would allow both purchases, so the missing wallet is what
    // prevents them.
    open(10, 0, 5000);
    // Done after open(), so the shop has already started normally and loses the wallet while
    // running. Each buy tap then logs "no wallet" once.
    TotalCoins::resetProcessState();
    tap(*nitrousBtn);
    tap(*magnetBtn);
    EXPECT_EQ(stored(PrefsKeys::NitrousCount), 10);
    EXPECT_EQ(stored(PrefsKeys::MagnetCount), 0);
    EXPECT_EQ(coinsLeft(), 5000);
    EXPECT_EQ(linesWith("no wallet"), 2);
    tap(*backBtn);
    EXPECT_TRUE(menuPanel->activeSelf());
}

TEST_F(MenuFixture, TheFreeCoinsPanelOnlyGoesBack) {
    vt::SceneObject* bikePanel = nullptr;
    vt::SceneObject* promo = nullptr;
    vt::SceneObject *download = nullptr, *back = nullptr;
    engine.build([&] {
        bikePanel = &panel("BIKESelectionPanel");
        promo = &panel("FreeCoins");
        auto& p = promo->add<freeCoinsADpromotion>();
        download = &button("Download", *promo, {0, 1});
        back = &button("BACK", *promo, {0, -1});
        p.uiCamera = *camera;
        p.BIKESelectionMenu = *bikePanel;
        bikePanel->setActive(false);
    });
    frames(1);
    int before = clicks();
    // "Download" clicks and logs its name, but the panel stays open.
    tap(*download);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(linesWith("FreeCoins    Download"), 1);
    EXPECT_TRUE(promo->activeSelf());
    before = clicks();
    tapAt(emptyPoint());
    EXPECT_EQ(clicks(), before);
    // Going back swaps the panels: the bike selection, hidden during the build, becomes active and
    // this panel is switched off.
    tap(*back);
    EXPECT_EQ(linesWith("FreeCoins    BACK"), 1);
    EXPECT_TRUE(bikePanel->activeSelf());
    EXPECT_FALSE(promo->activeSelf());
}

}  // namespace
}  // namespace velotrax
