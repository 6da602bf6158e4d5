// The showcase of the shell's popups, one small scene each: "01_Title" lists the others and leads
// back to "Game"; "02_Play" a pause popup that stops time; "03_Stage" the messages and
// achievements popups with their badges; "04_Endpopup" a scaled popup whose stars come in one
// after the other; "05_Animation" five looping bars. Each scene's back button returns to
// "01_Title" (which also sets time going again after the pause popup).
#include <array>
#include <string>

#include "content/ReturnToShellClick.h"
#include "content/shell_parts.h"
#include "content/shell_scene.h"
#include "content/ui_parts.h"
#include "platform/render/camera.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "shell/Achivement.h"
#include "shell/ButtonPause.h"
#include "shell/LoadLevel.h"
#include "shell/Messages.h"
#include "shell/PopupManager.h"
#include "shell/ProgressManager.h"
#include "shell/starManager.h"

namespace velotrax::content {
namespace {

// Words shown in more than one place of the showcase.
const ShellWords kPauseWords{"PAUSE POPUP", "一時停止画面", "DURAKLATMA"};
const ShellWords kBadgeWords{"BADGES", "バッジ", "ROZETLER"};
const ShellWords kStarsWords{"STARS POPUP", "星の画面", "YILDIZLAR"};
const ShellWords kBarsWords{"BARS", "バー", "ÇUBUKLAR"};
const ShellWords kMessagesWords{"MESSAGES", "メッセージ", "MESAJLAR"};
const ShellWords kAwardsWords{"AWARDS", "実績", "ÖDÜLLER"};

// Each page calls this first, so every showcase scene has a camera carrying the main tag and a
// cleared background before its widgets are built. The heading goes near the top of the canvas,
// which is 640 by 1136 units.
void stage(vt::Engine& e, const std::string& heading) {
    vt::SceneObject& cam = e.createObject("Main Camera");
    cam.setTag(vt::Camera::kMainTag);
    auto& camera = cam.add<vt::Camera>();
    camera.clear = vt::CameraClear::Background;
    camera.background = {0.08f, 0.1f, 0.18f, 1};
    label(widgetObject(e, "Label - Heading", nullptr, {320, 1040}), heading, 52, {600, 80}, 1);
}

// A captioned plain button that calls a method of a behaviour on its own object.
template <class B>
B& textButton(vt::Engine& e, std::string name, vt::SceneObject* parent, vt::Vec2 at, const std::string& caption,
              const char* method = nullptr, int depth = 5) {
    // imageButton supplies the Sprite and the Button that the next lines fetch with get, so it has
    // to run before them. The caption is a child one depth higher, which draws it over the plate
    // and moves it along with the plate.
    vt::SceneObject& o = imageButton(e, std::move(name), parent, at, "", {320, 80}, depth);
    o.get<vt::Sprite>()->colour = {0.25f, 0.45f, 0.8f, 1};
    o.get<vt::Sprite>()->cornerRadius = 20;
    label(widgetObject(e, "Caption", &o, {0, 0}), caption, 34, {300, 60}, depth + 1);
    B& b = o.add<B>();
    // The behaviour sits on the button's own object and is reached by method name. With no method
    // given, nothing is bound here and the behaviour is merely attached. The returned reference
    // lets a caller fill in the behaviour's fields afterwards.
    if (method) o.get<vt::Button>()->bindClick(b, method);
    return b;
}

// Clear of the banner advert along the bottom of the canvas (100 units high).
// Clear of the banner advert along the bottom of the canvas (100 units high).
void backButton(vt::Engine& e) {
    // At y 160 with a height of 80 the plate spans 120 to 200, which leaves 20 units above the
    // banner.
    textButton<LoadLevel>(e, "btn_back_title", nullptr, {320, 160}, ShellWords{"BACK", "戻る", "GERİ"}.here(),
                          "LoadTitle");
}

// A tap plate whose name the badge popups test, with its unread and read looks as children.
struct Item {
    // The plate carries the tested name. Both looks are its children, so hiding or moving the
    // plate takes them along. The engine creates the objects; these pointers only carry them to
    // the code that wires the behaviours.
    vt::SceneObject* plate;
    vt::SceneObject* normal;
    vt::SceneObject* dim;
};
Item item(vt::Engine& e, vt::SceneObject& parent, const std::string& plateName, vt::Vec2 at, const char* sprite,
          const char* dimSprite) {
    vt::SceneObject& plate = widgetObject(e, plateName, &parent, at);
    // The plate catches the pointer and the pictures are left without that setting, so a tap
    // should land on the object with the bare name and not on a child whose name ends in "unread"
    // or "read".
    panel(plate, {120, 120}, {1, 1, 1, 0.08f}, 12).catchesPointer = true;
    vt::SceneObject& normal = widgetObject(e, plateName + " unread", &plate, {0, 0});
    picture(normal, sprite, {96, 96}, 13);
    vt::SceneObject& dim = widgetObject(e, plateName + " read", &plate, {0, 0});
    picture(dim, dimSprite, {96, 96}, 13);
    // A fresh item starts unread: the two looks share one place, so only one of them may be active
    // at a time.
    dim.setActive(false);
    return {&plate, &normal, &dim};
}
// Builds one bar beside an item. Centred at x 60 and 300 wide, it covers -90 to 210, while the
// item's plate at x -170 ends at -110, which leaves a gap of 20 units.
vt::SceneObject& row(vt::Engine& e, vt::SceneObject& parent, const std::string& name, float y, vt::Color c,
                     bool shown) {
    vt::SceneObject& r = widgetObject(e, name, &parent, {60, y});
    panel(r, {300, 50}, c, 12);
    r.setActive(shown);
    return r;
}

// Everything a badge behaviour needs to be wired to. Each row and its Dim partner lie at the same
// height, and exactly one of the two starts active.
struct BadgePopup {
    vt::SceneObject* popup;
    vt::SceneObject* scroll;
    Item first, second;
    vt::SceneObject *row1, *row1Dim, *row2, *row2Dim;
};
// Builds the layout common to both badge popups. The heart, coins and back arguments are object
// names, not sprites: the pictures are the same in both popups, while the names differ because
// each popup's behaviour looks for its own.
BadgePopup badgePopup(vt::Engine& e, const std::string& title, const std::string& heading, const std::string& heart,
                      const std::string& coins, const std::string& back) {
    BadgePopup b;
    vt::SceneObject& popup = widgetObject(e, title + " Popup", nullptr, {320, 600});
    // The popup starts fully transparent as well as inactive, so activating it alone does not make
    // it visible; its alpha has to be raised too.
    popup.add<vt::AlphaWidget>(0.0f);
    picture(popup, "popup_panel@sprite", {560, 640}, 10).catchesPointer = true;
    label(widgetObject(e, "Label - Title", &popup, {0, 260}), heading, 44, {500, 60}, 11);
    // Items and rows hang under this one object, so the popup's contents can be switched on and
    // off together, apart from the panel, title and back plate.
    vt::SceneObject& scroll = widgetObject(e, "scrollBox", &popup, {0, 40});
    b.first = item(e, scroll, heart, {-170, 80}, "heart_normal@sprite", "heart_dim@sprite");
    b.second = item(e, scroll, coins, {-170, -80}, "coins_normal@sprite", "coins_dim@sprite");
    b.row1 = &row(e, scroll, "list01 unread", 80, {0.9f, 0.5f, 0.2f, 1}, true);
    b.row1Dim = &row(e, scroll, "list01 read", 80, {0.4f, 0.4f, 0.45f, 1}, false);
    b.row2 = &row(e, scroll, "list02 unread", -80, {0.9f, 0.5f, 0.2f, 1}, true);
    b.row2Dim = &row(e, scroll, "list02 read", -80, {0.4f, 0.4f, 0.45f, 1}, false);
    scroll.setActive(false);
    // No click is bound to this plate, unlike the resume and close buttons of the other pages.
    // What it offers is its name, given by the caller, and the fact that it catches the pointer.
    vt::SceneObject& backPlate = imageButton(e, back, &popup, {0, -250}, "close_button", {80, 80}, 12);
    backPlate.get<vt::Sprite>()->catchesPointer = true;
    popup.setActive(false);
    b.popup = &popup;
    b.scroll = &scroll;
    return b;
}

void titleShowcase(vt::Engine& e) {
    stage(e, ShellWords{"SHOWCASE", "ショーケース", "VİTRİN"}.here());
    textButton<LoadLevel>(e, "btn_play", nullptr, {320, 820}, kPauseWords.here(), "LoadPlay");
    textButton<LoadLevel>(e, "btn_stage", nullptr, {320, 700}, kBadgeWords.here(), "LoadStage");
    textButton<LoadLevel>(e, "btn_endpopup", nullptr, {320, 580}, kStarsWords.here(), "LoadEndpopup");
    textButton<LoadLevel>(e, "btn_animation", nullptr, {320, 460}, kBarsWords.here(), "LoadAnimation");
    // No method name is passed, so textButton attaches ReturnToShellClick without binding a click
    // to it.
    textButton<ReturnToShellClick>(e, "btn_game", nullptr, {320, 200},
                                   ShellWords{"BACK TO GAME", "ゲームに戻る", "OYUNA DÖN"}.here());
}

void pauseShowcase(vt::Engine& e) {
    stage(e, kPauseWords.here());
    // The fade is centred at half the canvas size and covers it whole. It starts with alpha 0, and
    // its depth of 8 puts it over the page's buttons and captions (5 and 6) but under the popup
    // (10), so darkening it leaves the popup bright.
    vt::SceneObject& fade = widgetObject(e, "Fade", nullptr, {320, 568});
    panel(fade, {640, 1136}, {0, 0, 0, 0}, 8);
    vt::SceneObject& popup = widgetObject(e, "Pause Popup", nullptr, {320, 600});
    picture(popup, "popup_panel@sprite", {420, 420}, 10).catchesPointer = true;
    label(widgetObject(e, "Label - Paused", &popup, {0, 120}), ShellWords{"PAUSED", "一時停止中", "DURAKLATILDI"}.here(), 52,
          {400, 70}, 11);
    // The behaviour lives on the open button, outside the popup, so it stays active while the
    // popup is hidden. It must exist before the resume button below, which binds to it.
    auto& pause = textButton<ButtonPause>(e, "btn_open", nullptr, {320, 300},
                                       ShellWords{"PAUSE", "一時停止", "DURAKLAT"}.here(), "PopupOpen");
    vt::SceneObject& resume = imageButton(e, "btn_resume", &popup, {0, -60}, "resume_button", {140, 140}, 12);
    // Resume closes through the same ButtonPause that opened the popup, since that instance holds
    // the popup and fade references set below. A second instance would have neither.
    resume.get<vt::Button>()->bindClick(pause, "PopupClose");
    popup.setActive(false);
    pause.popUp = popup;
    pause.fadeImage = fade;
    backButton(e);
}

void badgeShowcase(vt::Engine& e) {
    stage(e, kBadgeWords.here());
    vt::SceneObject& menu = widgetObject(e, "Menu Panel", nullptr, {320, 600});
    // The menu starts opaque where the popups start at alpha 0, so the page opens on the menu
    // alone. Both behaviours below receive this same menu object.
    menu.add<vt::AlphaWidget>(1.0f);
    panel(menu, {560, 420}, {0.15f, 0.2f, 0.35f, 1}, 2).cornerRadius = 32;
    // Like its neighbour, this button gets no bound click here; its object name is what tells it
    // apart, so renaming it may cut it off from its behaviour.
    vt::SceneObject& messagesButton = imageButton(e, "menu03_message", &menu, {-130, 0}, "", {200, 200}, 3);
    messagesButton.get<vt::Sprite>()->colour = {0.25f, 0.55f, 0.9f, 1};
    messagesButton.get<vt::Sprite>()->cornerRadius = 28;
    label(widgetObject(e, "Caption", &messagesButton, {0, 0}), kMessagesWords.here(), 30, {190, 50}, 4);
    vt::SceneObject& achievementsButton = imageButton(e, "menu04_achivement", &menu, {130, 0}, "", {200, 200}, 3);
    achievementsButton.get<vt::Sprite>()->colour = {0.6f, 0.35f, 0.85f, 1};
    achievementsButton.get<vt::Sprite>()->cornerRadius = 28;
    label(widgetObject(e, "Caption", &achievementsButton, {0, 0}), kAwardsWords.here(), 30, {190, 50}, 4);
    // The badge is a child of the button, so it follows the button's visibility. At offset 80 with
    // a half width of 24 it reaches 104, slightly past the button's edge at 100.
    vt::SceneObject& messageBadge = widgetObject(e, "Message Badge", &messagesButton, {80, 80});
    picture(messageBadge, "message_alram_02@sprite", {48, 48}, 5);
    vt::SceneObject& achievementBadge = widgetObject(e, "Achievement Badge", &achievementsButton, {80, 80});
    picture(achievementBadge, "achivement_alram_02@sprite", {48, 48}, 5);

    // The three names must stay exactly as spelt, since they are matched as text; they are
    // independent of the sprite names used inside badgePopup.
    BadgePopup m = badgePopup(e, "MESSAGES", kMessagesWords.here(), "heart_normal", "conis_normal", "button_back");
    // The count is a child of the popup, so it is hidden with it, and its depth of 12 draws it
    // over the title at 11.
    vt::SceneObject& count = widgetObject(e, "Count Badge", m.popup, {230, 260});
    picture(count, "count_02@sprite", {48, 48}, 12);
    auto& messages = e.createObject("Messages").add<Messages>();
    messages.heartNormal = *m.first.normal;
    messages.heartDim = *m.first.dim;
    messages.coinsNormal = *m.second.normal;
    messages.conisDim = *m.second.dim;
    messages.list01Normal = *m.row1;
    messages.list01Dim = *m.row1Dim;
    messages.list02Normal = *m.row2;
    messages.list02Dim = *m.row2Dim;
    messages.Popup = *m.popup;
    messages.onoffPaner = menu;
    // Two badges are wired: the one inside the popup, and the one on the menu button that shows
    // while the popup is closed.
    messages.alramImageIn = count;
    messages.alramImageOut = messageBadge;
    messages.scrollBox = *m.scroll;

    BadgePopup a = badgePopup(e, "AWARDS", kAwardsWords.here(), "heart_btn", "coins_btn", "Btn_back");
    auto& achievements = e.createObject("Achivement").add<Achivement>();
    achievements.heartNormal = *a.first.normal;
    achievements.heartDim = *a.first.dim;
    achievements.coinsNormal = *a.second.normal;
    achievements.conisDim = *a.second.dim;
    // The rows that served as list entries in the messages popup are the progress rows here; each
    // read look must go to the field ending in _dim.
    achievements.progress_02 = *a.row1;
    achievements.progress_02_dim = *a.row1Dim;
    achievements.progress_03 = *a.row2;
    achievements.progress_03_dim = *a.row2Dim;
    achievements.Popup = *a.popup;
    achievements.onoffPaner = menu;
    achievements.alramImageOut = achievementBadge;
    achievements.scrollBox = *a.scroll;
    backButton(e);
}

void starsShowcase(vt::Engine& e) {
    stage(e, kStarsWords.here());
    // Two nested objects hide this popup: the box is switched on and off, while the body inside it
    // is scaled. The body starts at scale 0, so activating the box shows nothing until the body
    // grows.
    vt::SceneObject& box = widgetObject(e, "Popup Box", nullptr, {320, 620});
    vt::SceneObject& body = widgetObject(e, "Popup Body", &box, {0, 0});
    body.setLocalScale(vt::Vec3(0));
    picture(body, "popup_panel@sprite", {460, 460}, 10).catchesPointer = true;
    label(widgetObject(e, "Label - Well Done", &body, {0, 150}), ShellWords{"WELL DONE!", "よくできました！", "AFERİN!"}.here(),
          50, {420, 70}, 11);
    // Placed under the body, the star behaviour is inactive for as long as the box is, so it
    // cannot run before the popup opens.
    auto& stars = e.createObject("Stars", &body).add<starManager>();
    for (int i = 0; i < 2; ++i) {
        // The first star goes to x -80 and into starObj01, the second to x 80 and into starObj02.
        // Both start hidden, for the behaviour to reveal.
        vt::SceneObject& star = widgetObject(e, "Star " + std::to_string(i + 1), &body, {i ? 80.0f : -80.0f, 20});
        picture(star, "star@sprite", {130, 130}, 12);
        star.setActive(false);
        (i ? stars.starObj02 : stars.starObj01) = star;
    }
    // The open button stands outside the box; inside it, it would be hidden along with the popup
    // it has to open. The close button binds to this same PopupManager.
    auto& popup = textButton<PopupManager>(e, "btn_open", nullptr, {320, 250},
                                               ShellWords{"OPEN", "開く", "AÇ"}.here(), "PopupOpen");
    vt::SceneObject& close = imageButton(e, "btn_close", &body, {0, -150}, "close_button", {90, 90}, 12);
    close.get<vt::Button>()->bindClick(popup, "PopupClose");
    popup.popUp = body;
    popup.containBox = box;
    box.setActive(false);
    backButton(e);
}

void barsShowcase(vt::Engine& e) {
    stage(e, kBarsWords.here());
    const std::array<std::pair<const char*, vt::Color>, 5> bars{{{"Green Bar", {0.2f, 0.8f, 0.3f, 1}},
                                                                 {"Yellow Bar", {0.95f, 0.85f, 0.2f, 1}},
                                                                 {"Red Bar", {0.9f, 0.2f, 0.2f, 1}},
                                                                 {"Orange Bar", {0.95f, 0.55f, 0.1f, 1}},
                                                                 {"Loading Bar", {0.3f, 0.6f, 0.95f, 1}}}};
    auto& progress = e.createObject("Progress").add<ProgressManager>();
    // Paired with the bars table by index, so both lists must keep the same order: entry 2 is the
    // red bar in each.
    std::array<vt::Ref<vt::SceneObject>*, 5> fields{&progress.greenBar, &progress.yellowBar, &progress.redBar,
                                                    &progress.orangeBar, &progress.loadingBar};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The bars step down by 120 units, from y 860 for the first to 380 for the fifth.
        vt::SceneObject& bar = widgetObject(e, bars[i].first, nullptr, {320, 860 - 120.0f * float(i)});
        panel(bar, {500, 50}, {0.2f, 0.22f, 0.3f, 1}, 2);
        vt::SceneObject& fill = widgetObject(e, "Fill", &bar, {-250, 0});
        auto& fillSprite = panel(fill, {500, 50}, bars[i].second, 3);
        // With its pivot on the left edge and its position at -250, half the bar's width of 500,
        // the fill stays anchored to the bar's left end and grows to the right.
        fillSprite.pivot = {0, 0.5f};
        auto& slider = bar.add<vt::Slider>();
        // The foreground is set before the value, so that setting 0 has a fill to act on and the
        // bar starts empty.
        slider.foreground = fillSprite;
        slider.setValue(0);
        *fields[i] = bar;
    }
    auto& stars = e.createObject("Stars").add<starManager>();
    for (int i = 0; i < 2; ++i) {
        // At y 275 and 110 high the stars span 220 to 330, between the last bar, which ends at
        // 355, and the back button, whose top is at 200.
        vt::SceneObject& star = widgetObject(e, "Star " + std::to_string(i + 1), nullptr, {i ? 400.0f : 240.0f, 275});
        picture(star, "star@sprite", {110, 110}, 4);
        star.setActive(false);
        (i ? stars.starObj02 : stars.starObj01) = star;
    }
    backButton(e);
}

}  // namespace

// Indices count from 0 while the scene names count from 01, so index 0 builds "01_Title". Index 4
// has no case of its own: it and any other value build the bars.
void buildShowcaseScene(vt::Engine& e, int index) {
    switch (index) {
        case 0: titleShowcase(e); break;
        case 1: pauseShowcase(e); break;
        case 2: badgeShowcase(e); break;
        case 3: starsShowcase(e); break;
        default: barsShowcase(e); break;
    }
}

}  // namespace velotrax::content
