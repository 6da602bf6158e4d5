// The ride kit's scenes. The menu's panels are 3D objects in a corner of the world of their own
// (high above the showroom), laid out in canvas units and seen by one orthographic camera drawn
// over the showroom's; the showroom (a stand under a pool of light, a wall with light strips) is
// what every panel stands in front of, and the bike selection's models turn on its stand.
#include "content/ride_kit_scenes.h"

#include <array>
#include <memory>
#include <string>

#include "content/OpenOptionsClick.h"
#include "content/OutOfCoinsPanel.h"
#include "content/ShowWithPanels.h"
#include "content/Turntable.h"
#include "content/ride_assets.h"
#include "content/ride_kit_art.h"
#include "content/ride_kit_parts.h"
#include "content/ride_scene.h"
#include "content/ride_templates.h"
#include "content/ride_values.h"
#include "content/shell_parts.h"
#include "content/ui_parts.h"
#include "menus/BIKESelection.h"
#include "menus/MainMenu.h"
#include "menus/PurchaseItems.h"
#include "menus/SpalshScreen.h"
#include "menus/buyPopUP.h"
#include "menus/freeCoinsADpromotion.h"
#include "menus/levelSelection.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "ride/FxParticle.h"
#include "ride/moveTopoint.h"
#include "ride/test.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/TotalCoins.h"
#include "shell/LoadingSpin.h"
#include "shell/PrefsKeys.h"

namespace velotrax::content {
namespace {

// The menu's interface: 100 canvas units to the world unit, far above the showroom.
constexpr vt::Vec3 kMenuOrigin{0, 500, 0};
constexpr float kMenuUnits = 0.01f;

// The look, in one place.
constexpr vt::Color kWhite{1, 1, 1, 1};
constexpr vt::Color kGold{1, 0.8f, 0.25f, 1};
constexpr vt::Color kAccent{1, 0.55f, 0.12f, 1};
constexpr vt::Color kCyan{0.35f, 0.85f, 1, 1};
constexpr vt::Color kMuted{0.72f, 0.78f, 0.9f, 1};
constexpr vt::Color kPanelTop{0.1f, 0.13f, 0.26f, 0.97f};
constexpr vt::Color kPanelBottom{0.05f, 0.06f, 0.14f, 0.97f};
constexpr vt::Color kBand{0.02f, 0.03f, 0.08f, 0.6f};
constexpr vt::Color kGreen{0.2f, 0.75f, 0.3f, 1};
constexpr vt::Color kBlue{0.2f, 0.5f, 0.95f, 1};
constexpr vt::Color kRed{0.9f, 0.22f, 0.2f, 1};
constexpr vt::Color kGrey{0.45f, 0.5f, 0.6f, 1};

// Where the stand is and how the showroom camera sees it.
constexpr float kStandTop = 0.34f;

vt::Color scaledColour(vt::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
vt::Color between(vt::Color a, vt::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A lit room: a dark floor with a pool of light under a turning stand, a wall behind with light
// strips, soft beams from above. It fills the whole view, so nothing is filled in behind it.
void showroom(vt::Engine& e, RideKitArt& art, RideAssets& a) {
    vt::Environment& env = e.module<vt::RenderWorld>().environment();
    env.ambient = {0.42f, 0.44f, 0.55f, 1};
    env.fog = false;
    kitSun(e, {38, -28, 0}, 1.05f);
    kitMainCamera(e, {0, 2.6f, -9.5f}, {12, 0, 0}, 40, 80, {0.03f, 0.04f, 0.1f, 1}).backdropCoversView = true;

    vt::SceneObject& room = e.createObject("Showroom");
    // Every part is opaque and drawn once where it shows: on the software rasteriser a pixel
    // costs most of its price even when something nearer covers it, and blended ones more.
    constexpr float kWall = 30;
    const vt::Color wallTop{0.02f, 0.03f, 0.07f, 1}, wallFoot{0.1f, 0.13f, 0.28f, 1};
    addPart(e, room, "Wall", art.gradientQuad({140, 44}, wallTop, wallFoot), art.glowing("kit wall", kWhite),
            {0, 17, kWall});
    // One floor: a pool of light under the stand fading into the dark.
    // (Shaded by its corners, not a picture: a picture read at this slant cost the software
    // rasteriser more than the rest of the room.)
    addPart(e, room, "Floor",
            art.litFloor(7, 70, {0.4f, 0.44f, 0.55f, 1}, {0.1f, 0.12f, 0.2f, 1}, {0.03f, 0.035f, 0.07f, 1}),
            art.glowing("kit wall", kWhite), {0, 0, 0});
    // Light panels along the wall rising from the floor, cool and warm in turn, each with a bright
    // line down its middle; they fade into the wall's own colour at the top.
    for (int i = 0; i < 10; ++i) {
        const float x = (float(i) - 4.5f) * 6.5f;
        const bool warm = i % 3 == 1;
        const vt::Color c = warm ? kAccent : kCyan;
        const float height = 16, foot = 0.5f;
        // The panel's top takes the wall's colour there; its foot glows a little.
        const vt::Color wallThere = between(wallFoot, wallTop, (foot + height - 17 + 22) / 44);
        const vt::Color glow = between(wallFoot, c, 0.3f);
        addPart(e, room, "LightPanel", art.gradientQuad({3.2f, height}, wallThere, glow),
                art.glowing("kit wall", kWhite), {x, foot + height / 2, kWall - 0.1f});
        addPart(e, room, "Strip", a.quad({0.08f, height}),
                art.glowing(warm ? "kit strip warm" : "kit strip cool", scaledColour(c, 0.85f)),
                {x, foot + height / 2, kWall - 0.15f});
    }
    addPart(e, room, "Skirting", a.quad({140, 0.08f}), art.glowing("kit skirting", scaledColour(kCyan, 0.6f)),
            {0, 0.25f, kWall - 0.15f});
    // The stand: a plinth with a glowing rim on the floor.
    addPart(e, room, "StandGlow", a.cylinder(1.72f, 0.05f, 16), art.glowing("kit stand glow", kCyan), {0, 0.03f, 0});
    addPart(e, room, "Stand", a.cylinder(1.6f, 0.28f, 16), art.solid("kit stand", {0.3f, 0.33f, 0.4f, 1}),
            {0, 0.17f, 0});
    addPart(e, room, "StandTop", a.cylinder(1.48f, 0.04f, 16), art.solid("kit stand top", {0.12f, 0.13f, 0.17f, 1}),
            {0, kStandTop - 0.02f, 0});
}

// A stand's turning top with the given models on it.
vt::SceneObject& turntable(vt::Engine& e, vt::SceneObject& parent, const char* name) {
    vt::SceneObject& t = e.createObject(name, &parent);
    t.setPosition({0, kStandTop, 0});
    t.setEulerAngles({0, 210, 0});
    t.add<Turntable>().degreesPerSecond = 28;
    return t;
}

vt::SceneObject& bikeModel(vt::Engine& e, vt::SceneObject& stand, const BikeValues& bike, int index) {
    vt::SceneObject& model = buildBikeModel(e, bike, "BIKE" + std::to_string(index));
    model.setParent(&stand, false);
    model.setLocalPosition(vt::Vec3(0));
    model.setLocalRotation(vt::Quat(1, 0, 0, 0));
    model.setLocalScale(vt::Vec3(1.25f));
    return model;
}

struct Wallet {
    TotalCoins* coins = nullptr;
    vt::SceneObject* badge = nullptr;
};

// The wallet and its counter in the top corner, shown with the panels that spend coins.
Wallet wallet(const KitUi& ui) {
    Wallet w;
    vt::SceneObject& holder = ui.engine.createObject("Wallet");
    w.coins = &holder.add<TotalCoins>();
    vt::SceneObject& badge = ui.node(nullptr, "WalletBadge", {0, 0});
    plate(ui, badge, "Pill", {190, 520}, {230, 64}, 32, {0.06f, 0.07f, 0.15f, 0.85f}, {0.02f, 0.03f, 0.08f, 0.85f});
    picture(ui, badge, "CoinIcon", {105, 520}, {52, 52},
            ui.art.glowing("kit coin", {1, 1, 1, 0.999f}, ui.art.picture("kit coin", paintCoin)));
    w.coins->coinsTxt = &text(ui, badge, "CoinsText", {140, 520}, "0", 38, kGold, vt::TextAnchor::MiddleLeft);
    w.badge = &badge;
    return w;
}

// A panel's heading: a band across the top with the title.
void heading(const KitUi& ui, vt::SceneObject& panel, const std::string& title, float y = 430) {
    plate(ui, panel, "TitleBand", {0, y}, {700, 96}, 0, kBand, kBand, KitLayer::Back);
    text(ui, panel, "Title", {0, y}, title, 50, kWhite);
}

// A popup's framed plate in the middle of the screen.
void popupPlate(const KitUi& ui, vt::SceneObject& panel, vt::Vec2 at, vt::Vec2 size) {
    // No dim layer over the whole screen: blending every pixel of it cost more than the room.
    plate(ui, panel, "Frame", at, size + vt::Vec2(12), 40, {0.45f, 0.6f, 1, 1}, {0.15f, 0.22f, 0.5f, 1},
          KitLayer::Plate + 0.2f);
    plate(ui, panel, "Plate", at, size, 34, kPanelTop, kPanelBottom, KitLayer::Plate);
}

ButtonStyle style(vt::Vec2 size, float caption = 40, float radius = 0) {
    ButtonStyle s;
    s.size = size;
    s.captionSize = caption;
    s.radius = radius > 0 ? radius : std::min(size.x, size.y) * 0.3f;
    return s;
}

struct Panels {
    vt::SceneObject *main, *bikes, *levels, *shop, *popup, *outOfCoins, *freeCoins, *spinner;
};

void mainMenuPanel(const KitUi& ui, vt::Camera& camera, const Panels& p, const RideValues& ride, int shownBike) {
    vt::SceneObject& panel = *p.main;
    // The title over the showroom.
    text(ui, panel, "Logo", {0, 458}, "VELOTRAX", 104, kAccent);
    plate(ui, panel, "LogoRule", {0, 392}, {360, 6}, 3, kCyan, kCyan, KitLayer::Plate);
    // The bike the player rides, turning on the stand.
    vt::SceneObject& stand = turntable(ui.engine, panel, "HeroStand");
    bikeModel(ui.engine, stand, ride.bikes[std::size_t(shownBike)], shownBike);

    const ButtonLooks& looks = ui.art.buttonLooks("kit menu", kAccent);
    KitButton play = button(ui, panel, "Play", {0, -175}, looks, "PLAY", style({420, 112}, 56));
    KitButton store = button(ui, panel, "Store", {0, -300}, looks, "STORE", style({420, 88}, 42));
    KitButton more = button(ui, panel, "more", {-145, -415}, looks, "MORE", style({130, 84}, 30));
    KitButton rate = button(ui, panel, "RateUs", {0, -415}, looks, "RATE US", style({130, 84}, 30));
    KitButton quit = button(ui, panel, "Quit", {145, -415}, looks, "QUIT", style({130, 84}, 30));

    auto& menu = panel.add<MainMenu>();
    menu.uiCamera = camera;
    for (const KitButton& b : {play, store, more, rate, quit}) menu.menuButtonRenders.push_back(*b.face);
    menu.buttonTexture = looks;
    menu.storeObject = *p.shop;
    menu.BIKESelection = *p.bikes;
}

void bikeSelectionPanel(const KitUi& ui, vt::Camera& camera, const Panels& p, const RideValues& ride) {
    vt::SceneObject& panel = *p.bikes;
    const ButtonLooks& looks = ui.art.buttonLooks("kit bikes", kAccent);
    // The title plate is the panel's fifth button: it gives way under a finger and does nothing.
    KitButton title = button(ui, panel, "wwq", {0, 430}, looks, "SELECT YOUR BIKE", style({460, 86}, 40));
    plate(ui, panel, "InfoBand", {0, 295}, {560, 160}, 30, kBand, {0.02f, 0.03f, 0.08f, 0.35f}, KitLayer::Back);
    vt::Text3D& model = text(ui, panel, "ModelText", {0, 345}, "", 50, kWhite);
    vt::Text3D& speed = text(ui, panel, "SpeedText", {0, 290}, "", 34, kCyan);
    vt::Text3D& price = text(ui, panel, "PriceText", {0, 242}, "", 36, kGold);

    vt::SceneObject& stand = turntable(ui.engine, panel, "BikeStand");
    std::vector<vt::Ref<vt::SceneObject>> models;
    for (std::size_t i = 0; i < ride.bikes.size() && i < std::size_t(BIKESelection::kBikeCount); ++i) {
        vt::SceneObject& m = bikeModel(ui.engine, stand, ride.bikes[i], int(i));
        m.setActive(int(i) == BIKESelection::BIKEIndex);
        models.push_back(m);
    }

    KitButton previous = button(ui, panel, "previous", {-245, 20}, looks, "<", style({100, 120}, 70));
    KitButton next = button(ui, panel, "next", {245, 20}, looks, ">", style({100, 120}, 70));
    KitButton play = button(ui, panel, "play", {0, -290}, looks, "PLAY", style({400, 108}, 54));
    KitButton buy = button(ui, panel, "buyBIKE", {0, -290}, looks, "BUY BIKE", style({400, 108}, 50));
    text(ui, panel, "Hint", {0, -400}, "BROWSE WITH THE ARROWS", 26, kMuted);

    auto& bikes = panel.add<BIKESelection>();
    bikes.uiCamera = camera;
    for (const KitButton& b : {next, previous, play, buy, title}) bikes.buttonRenders.push_back(*b.face);
    bikes.buttonTexture = looks;
    bikes.buyButton = *buy.object;
    bikes.playButton = *play.object;
    bikes.buyPopUp = *p.popup;
    bikes.outOfCoinsMenu = *p.outOfCoins;
    bikes.loadingLevelObj = *p.levels;
    bikes.menuObj = *p.main;
    bikes.BIKEMeshObjs = models;
    bikes.BIKESpeedDisplayText = speed;
    bikes.BIKEPriceDisplayText = price;
    bikes.headingText = model;
    // The bike on show when the menu opens, its texts and its play or buy button.
    buy.object->setActive(false);
    bikes.showBIKEINFO();
}

void levelSelectionPanel(const KitUi& ui, vt::Camera& camera, const Panels& p) {
    vt::SceneObject& panel = *p.levels;
    // Its own backdrop: the cards cover most of the room, which is left undrawn behind them.
    plate(ui, panel, "Backdrop", {0, 0}, {1400, 1300}, 0, {0.04f, 0.05f, 0.13f, 1}, {0.1f, 0.13f, 0.28f, 1},
          KitLayer::Back + 1);
    heading(ui, panel, "SELECT ENVIRONMENT", 472);
    struct Card {
        const char* name;
        const char* caption;
        vt::Vec2 at;
        PreviewLook look;
    };
    using S = PreviewLook::Skyline;
    const std::array<Card, 4> cards{{
        {"highway",
         "HIGHWAY",
         {-148, 240},
         {{0.3f, 0.55f, 0.92f, 1},
          {0.75f, 0.87f, 0.97f, 1},
          {0.3f, 0.58f, 0.2f, 1},
          {0.25f, 0.25f, 0.28f, 1},
          S::Trees,
          false}},
        {"city",
         "CITY",
         {148, 240},
         {{0.4f, 0.6f, 0.9f, 1},
          {0.85f, 0.88f, 0.92f, 1},
          {0.45f, 0.45f, 0.47f, 1},
          {0.22f, 0.22f, 0.25f, 1},
          S::Towers,
          false}},
        {"NightCity",
         "NIGHT CITY",
         {-148, -110},
         {{0.02f, 0.02f, 0.08f, 1},
          {0.12f, 0.1f, 0.3f, 1},
          {0.1f, 0.1f, 0.14f, 1},
          {0.12f, 0.12f, 0.15f, 1},
          S::LitTowers,
          true}},
        {"UrbanCity",
         "URBAN CITY",
         {148, -110},
         {{0.35f, 0.3f, 0.6f, 1},
          {1, 0.65f, 0.4f, 1},
          {0.36f, 0.5f, 0.22f, 1},
          {0.26f, 0.25f, 0.27f, 1},
          S::Houses,
          false}},
    }};
    for (const Card& c : cards) {
        ButtonStyle s = style({270, 320}, 34, 28);
        s.rim = {0.85f, 0.9f, 1, 1};
        KitButton card =
            button(ui, panel, c.name, c.at,
                   {ui.art.picture(
                       std::string("kit preview ") + c.name, [look = c.look] { return paintPreview(look); }, false)},
                   "", s);
        // The name on a band across the card's foot, in front of the picture.
        vt::SceneObject& band = ui.engine.createObject("Band", card.object);
        band.setLocalPosition({0, ui.units(-125), -0.1f});
        band.add<vt::Renderer>(ui.art.roundedRect(ui.units(vt::Vec2(270, 70)), ui.units(14)),
                               ui.art.glowing("kit card band", {0.02f, 0.03f, 0.08f, 0.75f}));
        vt::Text3D& caption = text(ui, *card.object, "Caption", {0, -125}, c.caption, 34, kWhite);
        caption.object().setLocalPosition({0, ui.units(-125), -0.2f});
    }
    // Everything stays above the bottom advert banner's band (the lowest tenth of the screen).
    const ButtonLooks& chips = ui.art.buttonLooks("kit chips", kBlue);
    button(ui, panel, "dayLight", {-115, -335}, chips, "DAY LIGHT", style({210, 70}, 30));
    button(ui, panel, "Sunny", {115, -335}, chips, "SUNNY", style({210, 70}, 30));
    button(ui, panel, "BACK", {0, -418}, ui.art.buttonLooks("kit back", kGrey), "BACK", style({240, 74}, 34));

    auto& levels = panel.add<levelSelection>();
    levels.uiCamera = camera;
    levels.BIKESelection = *p.bikes;
    levels.LadingSpin = *p.spinner;
}

void shopPanel(const KitUi& ui, vt::Camera& camera, const Panels& p) {
    vt::SceneObject& panel = *p.shop;
    heading(ui, panel, "POWER-UPS");
    const ButtonLooks& nitrousLooks = ui.art.buttonLooks("kit nitrous", kBlue);
    const ButtonLooks& magnetLooks = ui.art.buttonLooks("kit magnet", kRed);
    const ButtonLooks& backLooks = ui.art.buttonLooks("kit shop back", kGrey);
    auto& shop = panel.add<PurchaseItems>();

    // Nitrous: the units owned and one more for its price.
    plate(ui, panel, "NitrousCard", {0, 190}, {560, 270}, 30, kPanelTop, kPanelBottom);
    plate(ui, panel, "NitrousIcon", {-190, 215}, {110, 150}, 24, {0.35f, 0.65f, 1, 1}, {0.1f, 0.3f, 0.8f, 1},
          KitLayer::Face);
    text(ui, panel, "NitrousIconText", {-190, 215}, "N2O", 36, kWhite);
    text(ui, panel, "NitrousTitle", {-105, 275}, "NITROUS", 44, kWhite, vt::TextAnchor::MiddleLeft);
    text(ui, panel, "NitrousLabel", {-105, 215}, "UNITS", 28, kMuted, vt::TextAnchor::MiddleLeft);
    vt::Text3D& count = text(ui, panel, "NitrousCountTxt", {10, 215}, "0", 44, kCyan, vt::TextAnchor::MiddleLeft);
    text(ui, panel, "NitrousPrice", {-105, 135}, "200 COINS", 30, kGold, vt::TextAnchor::MiddleLeft);
    KitButton buyNitrous = button(ui, panel, "BuyNitrous", {170, 120}, nitrousLooks, "BUY", style({180, 84}, 40));

    // Magnet: four levels, lit as they are bought.
    plate(ui, panel, "MagnetCard", {0, -120}, {560, 270}, 30, kPanelTop, kPanelBottom);
    plate(ui, panel, "MagnetIcon", {-190, -95}, {110, 150}, 24, {1, 0.45f, 0.4f, 1}, {0.75f, 0.1f, 0.1f, 1},
          KitLayer::Face);
    text(ui, panel, "MagnetIconText", {-190, -95}, "U", 64, kWhite);
    text(ui, panel, "MagnetTitle", {-105, -35}, "MAGNET", 44, kWhite, vt::TextAnchor::MiddleLeft);
    text(ui, panel, "MagnetPrice", {-105, -175}, "1000 COINS", 30, kGold, vt::TextAnchor::MiddleLeft);
    std::array<vt::SceneObject*, 4> levels{};
    for (int i = 0; i < 4; ++i) {
        const vt::Vec2 at{-80 + float(i) * 62, -100};
        plate(ui, panel, "MagnetSlot" + std::to_string(i + 1), at, {50, 34}, 8, {0.02f, 0.02f, 0.05f, 1},
              {0.08f, 0.09f, 0.14f, 1}, KitLayer::Rim);
        levels[std::size_t(i)] = &plate(ui, panel, "MagnetPower" + std::to_string(i + 1), at, {44, 28}, 6,
                                        {1, 0.8f, 0.3f, 1}, {1, 0.45f, 0.1f, 1}, KitLayer::Face);
        levels[std::size_t(i)]->setActive(false);
    }
    KitButton buyMagnet = button(ui, panel, "BuyMagnet", {170, -190}, magnetLooks, "BUY", style({180, 84}, 40));

    KitButton back = button(ui, panel, "BackBtn", {-140, -420}, backLooks, "BACK", style({230, 84}, 38));
    ButtonStyle okay = style({230, 84}, 38);
    button(ui, panel, "OkayBtn", {140, -420}, ui.art.buttonLooks("kit okay", kGreen), "OKAY", okay);

    shop.Cam = camera;
    shop.mainmenu = *p.main;
    shop.Storemenu = panel;
    shop.NitrousCountTxt = count;
    shop.MagnetPower1 = *levels[0];
    shop.MagnetPower2 = *levels[1];
    shop.MagnetPower3 = *levels[2];
    shop.MagnetPower4 = *levels[3];
    shop.BuyNitrousRender = *buyNitrous.face;
    shop.BuyMagnetRender = *buyMagnet.face;
    shop.BackRender = *back.face;
    shop.BuyNitrousTexture = nitrousLooks;
    shop.BuyMagnetTexture = magnetLooks;
    shop.BackTexture = backLooks;
}

void buyPopupPanel(const KitUi& ui, vt::Camera& camera, const Panels& p) {
    vt::SceneObject& panel = *p.popup;
    popupPlate(ui, panel, {0, 40}, {520, 440});
    text(ui, panel, "Title", {0, 190}, "BUY THIS BIKE?", 46, kWhite);
    picture(ui, panel, "CoinIcon", {-120, 80}, {70, 70},
            ui.art.glowing("kit coin", {1, 1, 1, 0.999f}, ui.art.picture("kit coin", paintCoin)), KitLayer::Face);
    vt::Text3D& cost = text(ui, panel, "CostText", {-70, 80}, " 0", 70, kGold, vt::TextAnchor::MiddleLeft);
    button(ui, panel, "YES", {-120, -70}, ui.art.buttonLooks("kit yes", kGreen), "YES", style({200, 92}, 44));
    button(ui, panel, "NO", {120, -70}, ui.art.buttonLooks("kit no", kRed), "NO", style({200, 92}, 44));
    auto& popup = panel.add<buyPopUP>();
    popup.costText = cost;
    popup.BIKESelectionMenu = *p.bikes;
    popup.uiCamera = camera;
}

void outOfCoinsPanel(const KitUi& ui, vt::Camera& camera, const Panels& p) {
    vt::SceneObject& panel = *p.outOfCoins;
    popupPlate(ui, panel, {0, 40}, {540, 440});
    text(ui, panel, "Title", {0, 190}, "NOT ENOUGH COINS", 44, kGold);
    text(ui, panel, "Line1", {0, 110}, "RIDE TO COLLECT COINS", 30, kMuted);
    text(ui, panel, "Line2", {0, 65}, "OR GET SOME FOR FREE", 30, kMuted);
    button(ui, panel, "FreeCoins", {0, -40}, ui.art.buttonLooks("kit free", kGreen), "FREE COINS",
           style({400, 92}, 42));
    button(ui, panel, "BACK", {0, -140}, ui.art.buttonLooks("kit back", kGrey), "BACK", style({240, 74}, 34));
    auto& out = panel.add<OutOfCoinsPanel>();
    out.uiCamera = camera;
    out.BIKESelectionMenu = *p.bikes;
    out.freeCoinsMenu = *p.freeCoins;
}

void freeCoinsPanel(const KitUi& ui, vt::Camera& camera, const Panels& p) {
    vt::SceneObject& panel = *p.freeCoins;
    popupPlate(ui, panel, {0, 30}, {540, 620});
    text(ui, panel, "Title", {0, 290}, "FREE COINS", 52, kGold);
    // The promoted game's card.
    const PreviewLook promo{{0.9f, 0.45f, 0.2f, 1},  {1, 0.85f, 0.45f, 1},         {0.75f, 0.6f, 0.35f, 1},
                            {0.3f, 0.26f, 0.24f, 1}, PreviewLook::Skyline::Houses, false};
    picture(ui, panel, "PromoPicture", {0, 110}, {300, 250},
            ui.art.glowing("kit promo", kWhite,
                           ui.art.picture(
                               "kit preview promo", [promo] { return paintPreview(promo); }, false)),
            KitLayer::Face);
    text(ui, panel, "Line", {0, -50}, "TRY OUR NEW GAME", 32, kWhite);
    button(ui, panel, "Download", {0, -140}, ui.art.buttonLooks("kit free", kGreen), "DOWNLOAD", style({400, 92}, 42));
    button(ui, panel, "BACK", {0, -240}, ui.art.buttonLooks("kit back", kGrey), "BACK", style({240, 74}, 34));
    auto& free = panel.add<freeCoinsADpromotion>();
    free.BIKESelectionMenu = *p.bikes;
    free.uiCamera = camera;
}

void spinnerPanel(const KitUi& ui, const Panels& p) {
    vt::SceneObject& panel = *p.spinner;
    plate(ui, panel, "Cover", {0, 0}, {1400, 1300}, 0, {0.03f, 0.04f, 0.1f, 1}, {0.08f, 0.1f, 0.22f, 1},
          KitLayer::Back);
    text(ui, panel, "Logo", {0, 300}, "VELOTRAX", 84, kAccent);
    vt::SceneObject& ring = picture(ui, panel, "Spinner", {0, 0}, {180, 180},
                                    ui.art.glowing("kit spinner", {1, 1, 1, 0.999f},
                                                   ui.art.picture("kit spinner", [] { return paintSpinner(kCyan); })));
    ring.add<LoadingSpin>().rotationDirection = {0, 0, -300};
    text(ui, panel, "Loading", {0, -170}, "LOADING...", 40, kWhite);
}

}  // namespace

void buildMainMenuScene(vt::Engine& e) {
    RideKitArt& art = e.module<RideKitArt>();
    RideAssets& assets = e.module<RideAssets>();
    const RideValues& ride = highwayValues();
    const vt::PreferencesStore& store = e.module<vt::Preferences>().store();

    showroom(e, art, assets);
    buildSoundController(e, false);
    // Music unless the player switched it off (an absent key means on).
    if (!store.hasKey(PrefsKeys::MUSIC) || store.getInt(PrefsKeys::MUSIC) == 1) {
        auto& music = e.createObject("MenuMusic").add<vt::AudioSource>();
        music.setClip(assets.sounds().music);
        music.setLoop(true);
        music.setChannel(vt::AudioChannel::Music);
        music.setVolume(0.35f);
        music.setPlayOnEnable(true);
    }

    const KitUi ui{e, art, kMenuOrigin, kMenuUnits};
    vt::Camera& camera = ui.camera("UI Camera", nullptr, 1);
    Panels p{};
    p.main = &ui.node(nullptr, "MainMenuPanel", {0, 0});
    p.bikes = &ui.node(nullptr, "BIKESelectionPanel", {0, 0});
    p.levels = &ui.node(nullptr, "LevelSelectionPanel", {0, 0});
    p.shop = &ui.node(nullptr, "StorePanel", {0, 0});
    p.popup = &ui.node(nullptr, "BuyPopUp", {0, 0});
    p.outOfCoins = &ui.node(nullptr, "OutOfCoinsPanel", {0, 0});
    p.freeCoins = &ui.node(nullptr, "FreeCoinsPanel", {0, 0});
    p.spinner = &ui.node(nullptr, "LoadingSpinPanel", {0, 0});

    mainMenuPanel(ui, camera, p, ride, BIKESelection::chosenBike(store));
    bikeSelectionPanel(ui, camera, p, ride);
    levelSelectionPanel(ui, camera, p);
    shopPanel(ui, camera, p);
    buyPopupPanel(ui, camera, p);
    outOfCoinsPanel(ui, camera, p);
    freeCoinsPanel(ui, camera, p);
    spinnerPanel(ui, p);
    // Last, so its see-through parts blend over whatever a panel has behind them.
    const Wallet coins = wallet(ui);

    auto& shown = coins.coins->object().add<ShowWithPanels>();
    shown.shown = *coins.badge;
    for (vt::SceneObject* panel : {p.bikes, p.shop, p.popup, p.outOfCoins, p.freeCoins}) shown.panels.push_back(*panel);
    // The room is drawn only where a panel leaves it in view.
    auto& room = coins.coins->object().add<ShowWithPanels>();
    room.shown = *e.findActive("Showroom");
    room.shownWhileUp = false;
    for (vt::SceneObject* panel : {p.levels, p.spinner}) room.panels.push_back(*panel);
    // The player's options, under the main menu's buttons: a 2D interface button, clear of the
    // menu's own 3D ones, up only with the main menu.
    vt::SceneObject& options = imageButton(e, "btn_options", nullptr, {320, 56}, "", {260, 60}, 2);
    options.get<vt::Sprite>()->colour = {0.16f, 0.42f, 0.36f, 1};
    options.get<vt::Sprite>()->cornerRadius = 16;
    label(widgetObject(e, "Label - Options", &options, {0, 0}), ShellWords{"OPTIONS", "オプション", "SEÇENEKLER"}.here(),
          30, {240, 50}, 3);
    options.add<OpenOptionsClick>();
    auto& withMenu = coins.coins->object().add<ShowWithPanels>();
    withMenu.shown = options;
    withMenu.panels.push_back(*p.main);

    // The main menu is up when the scene opens.
    for (vt::SceneObject* panel : {p.bikes, p.levels, p.shop, p.popup, p.outOfCoins, p.freeCoins, p.spinner})
        panel->setActive(false);
    coins.badge->setActive(false);
}

void buildSplashScene(vt::Engine& e) {
    vt::SceneObject& cam = e.createObject("Main Camera");
    cam.setTag(vt::Camera::kMainTag);
    auto& camera = cam.add<vt::Camera>();
    camera.clear = vt::CameraClear::Background;
    camera.background = {0.02f, 0.03f, 0.08f, 1};

    vt::SpriteAtlas& atlas = e.module<vt::UiRoot>().atlas();
    if (!atlas.contains("kit_splash_backdrop")) {
        // Painted when first drawn, once per process (a headless run never paints them).
        static const auto backdropPicture = std::make_shared<const vt::LazyPicture>(
            [] { return paintVerticalGradient(8, 64, {0.02f, 0.03f, 0.08f, 1}, {0.12f, 0.16f, 0.34f, 1}); });
        static const auto logoPicture = std::make_shared<const vt::LazyPicture>(paintLogo);
        vt::SpriteInfo backdrop;
        backdrop.size = {640, 1136};
        backdrop.picture = backdropPicture;
        atlas.add("kit_splash_backdrop", backdrop);
        vt::SpriteInfo logo;
        logo.size = {512, 320};
        logo.picture = logoPicture;
        logo.caption = "VELOTRAX";
        logo.captionColour = {1, 1, 1, 1};
        logo.captionMin = {0.05f, 0.0f};
        logo.captionMax = {0.95f, 0.3f};
        atlas.add("kit_logo", logo);
    }
    picture(widgetObject(e, "Backdrop", nullptr, {320, 568}), "kit_splash_backdrop", {640, 1136}, 0);
    vt::SceneObject& logo = widgetObject(e, "Logo", nullptr, {320, 640});
    picture(logo, "kit_logo", {512, 320}, 2).colour.a = 0;  // faded in by the splash
    vt::SceneObject& rule = widgetObject(e, "Rule", nullptr, {320, 450});
    panel(rule, {300, 6}, {0.35f, 0.85f, 1, 1}, 1).cornerRadius = 3;
    label(widgetObject(e, "Label - Studio", nullptr, {320, 120}), "VELOTRAX STUDIO", 28, {500, 50}, 1).colour = {
        0.72f, 0.78f, 0.9f, 1};

    e.createObject("Splash").add<SpalshScreen>().logo = logo;
}

void registerRideKitScenes(vt::Engine& engine) {
    engine.scenes().add(std::string(kSplashScene), buildSplashScene);
    vt::SceneDefinition menu;
    menu.build = buildMainMenuScene;
    // A background load makes the ride's art and sound a frame at a time (the splash loads at once).
    menu.prepare = {[](vt::Engine& e) { e.module<RideAssets>().prepareTextures(); },
                    [](vt::Engine& e) { e.module<RideAssets>().prepareSounds(); }};
    engine.scenes().add(std::string(kMainMenuScene), std::move(menu));
    engine.scenes().add(std::string(kEffectsScene), buildEffectsScene);
}

}  // namespace velotrax::content
