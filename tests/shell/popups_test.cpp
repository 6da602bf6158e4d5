// Popups and panels: the pause popup's fade and time stop, the scale popup, the looping bars, the
// badge popups' taps and countdown, and the two stars.
#include <functional>
#include <map>
#include <optional>

#include "platform/ui/alpha_widget.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "shell/Achivement.h"
#include "shell/ButtonPause.h"
#include "shell/Messages.h"
#include "shell/PopupManager.h"
#include "shell/ProgressManager.h"
#include "shell/starManager.h"
#include "shell_flow_fixture.h"

namespace velotrax {
namespace {

// Compares channel by channel with a small tolerance, since a tween reaches its end colour through
// float arithmetic. The text names the stage of the test in a failure message.
void expectColour(vt::Color c, vt::Color want, const char* what) {
    EXPECT_NEAR(c.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(c.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(c.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(c.a, want.a, 1e-5f) << what;
}

// Builds a hidden popup, a fade sprite and the pause button on top of FlowTest. The scene has
// already been stepped when a test body begins, so the button is ready to be opened.
class PausePopup : public FlowTest {
protected:
    PausePopup() {
        engine.build([&] {
            popUp = &engine.createObject("PausePopup");
            popUp->setActive(false);
            vt::SceneObject& fade = engine.createObject("Fade");
            fadeSprite = &fade.add<vt::Sprite>();
            // The fade starts as transparent black, the same colour that closing has to bring
            // back.
            fadeSprite->colour = {0, 0, 0, 0};
            pause = &engine.createObject("PauseButton").add<ButtonPause>();
            pause->popUp = popUp;
            pause->fadeImage = fade;
        });
        frames(2);
    }
    vt::SceneObject* popUp = nullptr;
    vt::Sprite* fadeSprite = nullptr;
    ButtonPause* pause = nullptr;
};

TEST_F(PausePopup, OpeningFadesInAndStopsTimeAfterAFifthOfASecondClosingUndoesIt) {
    pause->PopupOpen();
    EXPECT_TRUE(popUp->activeSelf());
    // Eleven frames are about 0.18 s, just short of the 0.2 s fade. The twelfth frame completes
    // it, and only then may time stop.
    frames(11);
    EXPECT_EQ(engine.time().timeScale, 1.0f) << "time runs while the fade plays";
    frames(1);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    expectColour(fadeSprite->colour, {1, 1, 1, 1}, "the fade is complete when time stops");
    frames(60);
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "it stays stopped while open";

    pause->PopupClose();
    // Closing sets the time scale back and hides the popup at once, before a frame has passed.
    // Only the fade needs more time, and 13 frames cover its 0.2 s with one to spare.
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(popUp->activeSelf());
    frames(13);
    expectColour(fadeSprite->colour, {0, 0, 0, 0}, "faded to transparent black");
}

TEST_F(PausePopup, AQuickCloseCancelsThePendingTimeStop) {
    pause->PopupOpen();
    // Six frames are 0.1 s, half way to the time stop. The 60 frames after closing go well past
    // the moment when it was due, so a stop that was not cancelled would show.
    frames(6);
    pause->PopupClose();
    frames(60);
    EXPECT_EQ(engine.time().timeScale, 1.0f) << "a closed popup must not freeze the game";
    EXPECT_FALSE(popUp->activeSelf());
}

class ScalePopup : public FlowTest {
protected:
    // A function and not a constructor, because each test decides whether the container has a
    // sprite before the scene is built. Without one, boxSprite stays null and must not be read.
    void build(bool boxHasSprite) {
        engine.build([&] {
            box = &engine.createObject("containBox");
            box->setActive(false);
            if (boxHasSprite) {
                boxSprite = &box->add<vt::Sprite>();
                boxSprite->colour = {0, 0, 0, 0};
            }
            body = &engine.createObject("popupBody", box);
            // The body starts at scale zero, so reaching (1, 1, 1) can only come from opening the
            // popup.
            body->setLocalScale({0, 0, 0});
            popup = &engine.createObject("Popups").add<PopupManager>();
            popup->popUp = body;
            popup->containBox = box;
        });
        frames(1);
    }
    vt::SceneObject* box = nullptr;
    vt::SceneObject* body = nullptr;
    vt::Sprite* boxSprite = nullptr;
    PopupManager* popup = nullptr;
};

TEST_F(ScalePopup, OpenScalesUpAndFadesTheContainerCloseHidesItAtOnce) {
    build(true);
    popup->PopupOpen();
    EXPECT_TRUE(box->activeSelf());
    // Thirteen frames are a little over 0.2 s, enough for both the scaling and the backdrop's fade
    // to finish.
    frames(13);
    EXPECT_EQ(body->localScale(), vt::Vec3(1, 1, 1));
    expectColour(boxSprite->colour, {1, 1, 1, 1}, "the container's backdrop faded in");

    popup->PopupClose();
    EXPECT_FALSE(box->activeSelf()) << "the container goes without waiting for the tweens";
    frames(2);
    // The body is back at zero after two frames, well before the backdrop has had time to fade.
    // The colour goes on changing although the container is already inactive, and it is checked
    // after 14 frames in all.
    EXPECT_EQ(body->localScale(), vt::Vec3(0, 0, 0));
    frames(12);
    expectColour(boxSprite->colour, {0, 0, 0, 0}, "and its backdrop faded out");
}

TEST_F(ScalePopup, AContainerWithoutASpriteStillOpensAndCloses) {
    build(false);
    popup->PopupOpen();
    frames(13);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(body->localScale(), vt::Vec3(1, 1, 1));
    popup->PopupClose();
    frames(2);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(body->localScale(), vt::Vec3(0, 0, 0));
    EXPECT_EQ(countStarting("Hook"), 0);
    // The missing sprite has to be passed over silently. Opening and closing must work and leave
    // no complaint about an empty reference in the log.
    for (auto& l : lines) EXPECT_EQ(l.find("empty reference"), std::string::npos) << l;
}

// A bar moves only when it starts at an end of its range. Up to 0.01 counts as the low end and 1
// as the high end, so 0.01 fills, while 0.011 and 0.5 are left alone.
TEST_F(FlowTest, BarsAtAnEndRunToTheOtherBarsBetweenStayPut) {
    struct Bar {
        const char* name;
        float start;
        int direction;  // +1 filling, -1 emptying, 0 still, after a few frames
    };
    const Bar bars[] = {{"green", 0.0f, +1}, {"yellow", 1.0f, -1}, {"red", 0.5f, 0},
                        {"orange", 0.01f, +1}, {"loading", 0.011f, 0}};
    std::map<std::string, vt::Slider*> sliders;
    engine.build([&] {
        auto& progress = engine.createObject("Progress").add<ProgressManager>();
        // The fields are listed in the same order as the bars above, since the loop pairs them by
        // index. A changed order in one list would give a bar the wrong start value.
        vt::Ref<vt::SceneObject>* fields[] = {&progress.greenBar, &progress.yellowBar, &progress.redBar,
                                              &progress.orangeBar, &progress.loadingBar};
        for (int i = 0; i < 5; ++i) {
            vt::SceneObject& o = engine.createObject(bars[i].name);
            vt::Slider& s = o.add<vt::Slider>();
            s.setValue(bars[i].start);
            sliders[bars[i].name] = &s;
            *fields[i] = o;
        }
    });
    frames(20);
    for (const Bar& b : bars) {
        const float v = sliders[b.name]->value();
        if (b.direction > 0) {
            EXPECT_GT(v, b.start) << b.name;
        } else if (b.direction < 0) {
            EXPECT_LT(v, b.start - 0.01f) << b.name;
        } else {
            // Exact equality is meant here: a bar between the ends must not be written at all, not
            // even by a rounding error.
            EXPECT_EQ(v, b.start) << b.name;
        }
    }
    // Green goes up to 1, back down to 0.01 and up again. At the bottom a new tween starts every
    // frame until the value leaves the range, and the newest one shows, so filling takes longer
    // than its 1.2 s; emptying from exactly 1 is one tween of 1.2 s.
    vt::Slider& green = *sliders["green"];
    // Three moments in order, each looked for only after the one before it: full, down to 0.01,
    // and rising again. An empty value means the moment has not come yet.
    std::optional<double> top, bottom, again;
    float last = green.value();
    // Twelve seconds of frames are the upper limit, so a bar that stalls ends the loop and fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 60 * 12 && !again; ++i) {
        engine.step(kFrame);
        const float v = green.value();
        const double now = engine.time().gameTime;
        if (!top && v == 1) top = now;
        if (top && !bottom && v <= 0.01f) bottom = now;
        // Rising is judged against the previous frame's value, which is why last is updated at the
        // end of every pass.
        if (bottom && !again && v > last) again = now;
        last = v;
    }
    // All three must be set before they are dereferenced below.
    ASSERT_TRUE(top && bottom && again);
    EXPECT_NEAR(*bottom - *top, 1.2, 3 * kFrame) << "a frame to notice the top, one before the tween steps";
    EXPECT_LT(*again - *bottom, 0.1);
    EXPECT_EQ(sliders["red"]->value(), 0.5f);
    EXPECT_EQ(sliders["loading"]->value(), 0.011f);
}

// The badge popups' scene: the tappable items are buttons at fixed canvas points, the looks and
// badge pictures plain objects. The two behaviours differ only in names.
struct BadgeNames {
    // The two item names are only the middle part, so "heart_btn" becomes the object
    // "btn_heart_btn_01". The back and menu names are used as they stand.
    const char* first;
    const char* second;
    const char* back;
    const char* menu;
    // Lists just the badge pictures that the popup under test owns. A picture left out here is not
    // checked by the shared story.
    std::vector<std::pair<const char*, const char*>> badgeSprites;  // object, sprite at one unread
};

// What the shared story needs to find again. The pointers do not own their objects and cannot tell
// when one is destroyed, so the story takes references to the badges before they go.
template <class Popup>
struct BadgeScene {
    std::map<std::string, vt::SceneObject*> objects;
    Popup* popup = nullptr;
    vt::AlphaWidget* popupAlpha = nullptr;
    vt::AlphaWidget* panelAlpha = nullptr;
};

// The targets are 80 wide and at least 200 apart, so a tap at one point cannot hit a neighbour.
// The last point is more than 300 away from every target.
constexpr vt::Vec2 kFirst{100, 100}, kSecond{300, 100}, kBack{500, 100}, kMenu{100, 900}, kMiss{300, 900},
    kNothing{500, 600};

vt::SceneObject& tapTarget(vt::Engine& e, const std::string& name, vt::Vec2 at) {
    vt::SceneObject& o = e.createObject(name);
    o.setPosition({at, 0});
    o.add<vt::Sprite>().size = {80, 80};
    o.add<vt::Button>();
    return o;
}

// The popups name their fields differently, so the caller's wire function connects them. It runs
// inside the build, which means the references are set before the first step.
template <class Popup>
BadgeScene<Popup> buildBadgeScene(vt::Engine& e, const BadgeNames& n,
                                  const std::function<void(Popup&, std::map<std::string, vt::SceneObject*>&)>& wire) {
    BadgeScene<Popup> s;
    std::map<std::string, vt::SceneObject*>& objects = s.objects;
    e.build([&] {
        // The names serve as map keys and have to be spelled the same everywhere, "conisDim"
        // included. Looking up a missing key with [] would insert a null pointer instead of
        // failing.
        for (const char* look : {"heartNormal", "heartDim", "coinsNormal", "conisDim", "row1Normal", "row1Dim",
                                 "row2Normal", "row2Dim", "scrollBox", "badgeIn", "badgeOut"}) {
            objects[look] = &e.createObject(look);
            // Both badges start with the picture for two unread items, matching the initial count
            // of 2.
            if (std::string(look).starts_with("badge")) objects[look]->add<vt::Sprite>("alram_02");
        }
        for (const char* dim : {"heartDim", "conisDim", "row1Dim", "row2Dim"}) objects[dim]->setActive(false);
        objects["Popup"] = &e.createObject("Popup");
        // Popup and panel start at opposite alphas, 0 and 1, so the cross-fade can be checked on
        // both when the popup opens and again when it closes.
        s.popupAlpha = &objects["Popup"]->add<vt::AlphaWidget>(0.0f);
        objects["Popup"]->setActive(false);
        objects["Panel"] = &e.createObject("Panel");
        s.panelAlpha = &objects["Panel"]->add<vt::AlphaWidget>(1.0f);
        tapTarget(e, std::string("btn_") + n.first + "_01", kFirst);
        tapTarget(e, std::string("btn_") + n.second + "_01", kSecond);
        tapTarget(e, n.back, kBack);
        tapTarget(e, n.menu, kMenu);
        // This one is a real button under the finger, but its name belongs to neither popup, so a
        // tap on it must change nothing.
        tapTarget(e, "btn_settings", kMiss);
        s.popup = &e.createObject("BadgePopup").add<Popup>();
        wire(*s.popup, objects);
    });
    return s;
}

// One continuous story whose steps depend on each other: the unread count goes from 2 to 1, 0 and
// -1, and the popup has to be open before back can close it. Steps cannot be reordered without
// changing the numbers.
template <class Popup>
void runBadgeStory(vt::Engine& e, const BadgeNames& n,
                   const std::function<void(Popup&, std::map<std::string, vt::SceneObject*>&)>& wire,
                   const std::function<void(vt::Vec2)>& tap, std::vector<std::string>& lines) {
    BadgeScene<Popup> s = buildBadgeScene<Popup>(e, n, wire);
    std::map<std::string, vt::SceneObject*>& o = s.objects;
    for (int i = 0; i < 2; ++i) e.step(kFrame);

    // Misses: a target whose name matches nothing, and empty space.
    tap(kMiss);
    tap(kNothing);
    EXPECT_EQ(s.popup->unreadCount(), 2);
    EXPECT_FALSE(o["Popup"]->activeSelf());
    EXPECT_EQ(o["badgeOut"]->get<vt::Sprite>()->spriteName, "alram_02");

    // The menu button shows the popup and fades it in over the panel.
    o["scrollBox"]->setActive(false);
    // The scroll box was hidden just before, so finding it active shows that the menu button
    // turned it on.
    tap(kMenu);
    EXPECT_TRUE(o["Popup"]->activeSelf());
    EXPECT_TRUE(o["scrollBox"]->activeSelf());
    for (int i = 0; i < 60; ++i) e.step(kFrame);
    EXPECT_EQ(s.popupAlpha->alpha, 1.0f);
    EXPECT_EQ(s.panelAlpha->alpha, 0.0f);

    // Reading the first item: its looks swap, the badge shows one unread.
    tap(kFirst);
    EXPECT_EQ(s.popup->unreadCount(), 1);
    EXPECT_FALSE(o["heartNormal"]->activeSelf());
    EXPECT_FALSE(o["row1Normal"]->activeSelf());
    EXPECT_TRUE(o["heartDim"]->activeSelf());
    EXPECT_TRUE(o["row1Dim"]->activeSelf());
    EXPECT_TRUE(o["coinsNormal"]->activeSelf()) << "the second item is untouched";
    for (const std::pair<const char*, const char*>& badge : n.badgeSprites) {
        vt::SceneObject* picture = o[badge.first];
        EXPECT_EQ(picture->get<vt::Sprite>()->spriteName, badge.second);
    }

    // The same item again still counts: the badge goes.
    vt::Ref<vt::SceneObject> badgeIn = o["badgeIn"], badgeOut = o["badgeOut"];
    // Each tap lowers the count, whether or not the item was read before, so this second tap takes
    // it from 1 to 0 and the badge object is destroyed. The references taken above turn empty,
    // which the map's raw pointers would not.
    tap(kFirst);
    EXPECT_EQ(s.popup->unreadCount(), 0);
    EXPECT_FALSE(badgeOut);
    for (const std::pair<const char*, const char*>& badge : n.badgeSprites) {
        // Only a popup that lists the inner badge as its own is expected to remove it.
        if (std::string(badge.first) == "badgeIn") {
            EXPECT_FALSE(badgeIn);
        }
    }

    // The second item counts below zero, which the badge ignores; its looks swap.
    tap(kSecond);
    // The count is not held at zero: 0 minus one tap gives -1.
    EXPECT_EQ(s.popup->unreadCount(), -1);
    EXPECT_TRUE(o["conisDim"]->activeSelf());
    EXPECT_TRUE(o["row2Dim"]->activeSelf());
    EXPECT_FALSE(o["coinsNormal"]->activeSelf());
    EXPECT_FALSE(o["row2Normal"]->activeSelf());

    // Back fades the popup out and hides it a second later.
    const std::size_t before = lines.size();
    tap(kBack);
    EXPECT_FALSE(o["scrollBox"]->activeSelf());
    // After 50 frames, about 0.83 s, the fade is complete but the object is still active. Twelve
    // more make 62 frames, just past the second after which it is hidden.
    for (int i = 0; i < 50; ++i) e.step(kFrame);
    EXPECT_TRUE(o["Popup"]->activeSelf()) << "not yet";
    EXPECT_EQ(s.popupAlpha->alpha, 0.0f);
    for (int i = 0; i < 12; ++i) e.step(kFrame);
    EXPECT_FALSE(o["Popup"]->activeSelf());
    EXPECT_EQ(s.panelAlpha->alpha, 1.0f);
    // Only lines logged since the tap on back are searched, so messages from earlier steps do not
    // count.
    for (std::size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("empty reference"), std::string::npos) << lines[i];
}

TEST_F(FlowTest, MessagesCountsItsBadgeDownByTapsOnItsOwnButtons) {
    BadgeNames names{"heart_normal", "conis_normal", "button_back", "menu03_message",
                     {{"badgeIn", "count_01@sprite"}, {"badgeOut", "message_alram_01@sprite"}}};
    runBadgeStory<Messages>(
        engine, names,
        [](Messages& m, std::map<std::string, vt::SceneObject*>& o) {
            // The scene's neutral row names map to list01 and list02 here, and to progress_02 and
            // progress_03 in the other popup.
            m.heartNormal = o["heartNormal"], m.heartDim = o["heartDim"];
            m.coinsNormal = o["coinsNormal"], m.conisDim = o["conisDim"];
            m.list01Normal = o["row1Normal"], m.list01Dim = o["row1Dim"];
            m.list02Normal = o["row2Normal"], m.list02Dim = o["row2Dim"];
            m.Popup = o["Popup"], m.onoffPaner = o["Panel"], m.scrollBox = o["scrollBox"];
            m.alramImageIn = o["badgeIn"], m.alramImageOut = o["badgeOut"];
        },
        [this](vt::Vec2 at) { tap(at); }, lines);
}

TEST_F(FlowTest, AchivementCountsItsBadgeDownAndLogsTheCoinsItem) {
    BadgeNames names{"heart_btn", "coins_btn", "Btn_back", "menu04_achivement",
                     {{"badgeOut", "achivement_alram_01@sprite"}}};
    // The inner badge exists in the scene but is not handed to this popup. The pointer is kept so
    // that the picture can be checked at the end.
    vt::SceneObject* untouchedIn = nullptr;
    runBadgeStory<Achivement>(
        engine, names,
        [&](Achivement& a, std::map<std::string, vt::SceneObject*>& o) {
            a.heartNormal = o["heartNormal"], a.heartDim = o["heartDim"];
            a.coinsNormal = o["coinsNormal"], a.conisDim = o["conisDim"];
            a.progress_02 = o["row1Normal"], a.progress_02_dim = o["row1Dim"];
            a.progress_03 = o["row2Normal"], a.progress_03_dim = o["row2Dim"];
            a.Popup = o["Popup"], a.onoffPaner = o["Panel"], a.scrollBox = o["scrollBox"];
            a.alramImageOut = o["badgeOut"];
            untouchedIn = o["badgeIn"];
        },
        [this](vt::Vec2 at) { tap(at); }, lines);
    // The coins item is tapped once in the story, so its line appears once. The two taps on the
    // heart item must not add to it.
    EXPECT_EQ(count("coins"), 1);
    ASSERT_TRUE(untouchedIn);
    EXPECT_EQ(untouchedIn->get<vt::Sprite>()->spriteName, "alram_02") << "only its own badge picture";
}

TEST_F(FlowTest, StarsAppearAtThreeAndFiveTenthsOfASecond) {
    vt::SceneObject *one = nullptr, *two = nullptr;
    engine.build([&] {
        one = &engine.createObject("star1");
        two = &engine.createObject("star2");
        one->setActive(false);
        two->setActive(false);
        auto& stars = engine.createObject("Stars").add<starManager>();
        stars.starObj01 = one;
        stars.starObj02 = two;
    });
    engine.step(kFrame);  // started here
    const double start = engine.time().gameTime;
    // Zero means not seen yet. A star that never appears keeps it and so fails its check below.
    double first = 0, second = 0;
    // The limit of 60 frames is one second, twice the time the later star needs.
    stepUntil([&] {
        if (!first && one->activeSelf()) first = engine.time().gameTime - start;
        if (!second && two->activeSelf()) second = engine.time().gameTime - start;
        return first && second;
    }, 60);
    // A star can only appear on a frame, so up to one frame of difference from the nominal time is
    // allowed.
    EXPECT_NEAR(first, 0.3, kFrame);
    EXPECT_NEAR(second, 0.5, kFrame);
}

}  // namespace
}  // namespace velotrax
