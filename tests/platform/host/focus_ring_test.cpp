// The focus ring's navigation: which target a direction lands on across a few layouts (a column,
// a row, the title's fan of buttons, a grid with a gap), that nothing ahead means no move and Tab
// wraps in reading order, the default focus, and the ring following the screen as it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/focus_ring.h"

namespace vt {
namespace {

struct Box {
    const char* name;
    float x, y, w, h;  // centre and size
};

std::vector<FocusTarget> layout(const std::vector<Box>& boxes) {
    std::vector<FocusTarget> out;
    for (const Box& b : boxes)
        out.push_back({b.name, {{b.x - b.w / 2, b.y - b.h / 2}, {b.x + b.w / 2, b.y + b.h / 2}}});
    return out;
}

int indexOf(const std::vector<Box>& boxes, const std::string& name) {
    for (int i = 0; i < int(boxes.size()); ++i)
        if (name == boxes[std::size_t(i)].name) return i;
    return -1;
}

// The shell's title, in canvas units: start above, a row of four below it.
const std::vector<Box> kTitle = {
    {"start", 320, 310, 300, 96},       {"items", 250, 180, 220, 72},  {"settings", 410, 180, 96, 96},
    {"leaderboard", 80, 180, 96, 96},   {"more", 560, 180, 96, 96},
};
const std::vector<Box> kColumn = {{"a", 100, 900, 200, 80}, {"b", 100, 700, 200, 80}, {"c", 100, 500, 200, 80}};
// Two rows of three, the middle of the lower row missing; a far button off to the side.
const std::vector<Box> kGrid = {
    {"tl", 100, 800, 100, 100}, {"tm", 300, 800, 100, 100}, {"tr", 500, 800, 100, 100},
    {"bl", 100, 600, 100, 100}, {"br", 500, 600, 100, 100}, {"far", 560, 200, 60, 60},
};

TEST(FocusStep, LandsOnTheNearestTargetAheadAndStopsAtTheEdge) {
    const struct {
        const std::vector<Box>* boxes;
        const char* from;
        FocusMove move;
        const char* to;  // "" : nothing that way
    } cases[] = {
        {&kTitle, "start", FocusMove::Down, "items"},  // overlapping columns win over nearer centres
        {&kTitle, "items", FocusMove::Up, "start"},
        {&kTitle, "settings", FocusMove::Up, "start"},
        {&kTitle, "items", FocusMove::Right, "settings"},
        {&kTitle, "settings", FocusMove::Right, "more"},
        {&kTitle, "items", FocusMove::Left, "leaderboard"},
        {&kTitle, "leaderboard", FocusMove::Up, "start"},
        {&kTitle, "start", FocusMove::Up, ""},
        {&kTitle, "more", FocusMove::Right, ""},
        {&kColumn, "a", FocusMove::Down, "b"},
        {&kColumn, "b", FocusMove::Down, "c"},
        {&kColumn, "c", FocusMove::Down, ""},  // no wrap
        {&kColumn, "a", FocusMove::Up, ""},
        {&kColumn, "b", FocusMove::Left, ""},
        {&kGrid, "tm", FocusMove::Down, "bl"},  // nothing below: the nearer of the two, left first on a tie
        {&kGrid, "tr", FocusMove::Down, "br"},
        {&kGrid, "bl", FocusMove::Right, "br"},  // across the gap, in the same row
        {&kGrid, "br", FocusMove::Down, "far"},
        {&kGrid, "far", FocusMove::Up, "br"},
        {&kGrid, "tl", FocusMove::Right, "tm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + (*c.to ? c.to : "(nothing)"));
        const auto targets = layout(*c.boxes);
        const int to = focusStep(targets, indexOf(*c.boxes, c.from), c.move);
        EXPECT_EQ(to, *c.to ? indexOf(*c.boxes, c.to) : -1);
    }
}

TEST(FocusStep, TabStepsInReadingOrderAndWraps) {
    const auto targets = layout(kGrid);
    std::vector<std::string> order;
    int at = indexOf(kGrid, "tl");
    for (int i = 0; i < 7; ++i) {
        order.push_back(kGrid[std::size_t(at)].name);
        at = focusStep(targets, at, FocusMove::Next);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"tl", "tm", "tr", "bl", "br", "far", "tl"}));
    EXPECT_EQ(focusStep(targets, indexOf(kGrid, "tl"), FocusMove::Previous), indexOf(kGrid, "far"));
    EXPECT_EQ(focusStep(targets, indexOf(kGrid, "bl"), FocusMove::Previous), indexOf(kGrid, "tr"));
    EXPECT_EQ(focusStep(layout({kGrid[0]}), 0, FocusMove::Next), -1) << "alone, it stays";
}

TEST(DefaultFocus, PreferredElseLargestElseFirstInReadingOrder) {
    EXPECT_EQ(defaultFocus(layout(kTitle)), indexOf(kTitle, "start"));
    EXPECT_EQ(defaultFocus(layout(kGrid)), indexOf(kGrid, "tl")) << "equal sizes: the top left";
    auto targets = layout(kTitle);
    targets[std::size_t(indexOf(kTitle, "more"))].preferred = true;
    EXPECT_EQ(defaultFocus(targets), indexOf(kTitle, "more"));
    EXPECT_EQ(defaultFocus({}), -1);
}

// A ring over a screen the test swaps as the game would.
class Ring : public ::testing::Test {
protected:
    void SetUp() override {
        ring.addProvider([this](FocusScreen& s) {
            s.menu = menu;
            for (const FocusTarget& t : layout(*boxes)) s.targets.push_back(t);
            if (backAt >= 0) s.targets[std::size_t(backAt)].back = true;
        });
    }
    std::string focused() const { return ring.focusKey() ? static_cast<const char*>(ring.focusKey()) : ""; }
    FocusRing ring;
    const std::vector<Box>* boxes = &kTitle;
    bool menu = true;
    int backAt = -1;
};

TEST_F(Ring, ShowsOnTheFirstMoveAndMovesFromTheSecond) {
    EXPECT_FALSE(ring.ring()) << "hidden until a key is used";
    EXPECT_TRUE(ring.move(FocusMove::Down));
    EXPECT_EQ(focused(), "start");
    ASSERT_TRUE(ring.ring());
    EXPECT_EQ(ring.ring()->centre(), Vec2(320, 310));
    EXPECT_TRUE(ring.move(FocusMove::Down));
    EXPECT_EQ(focused(), "items");
    ring.pointerUsed();
    EXPECT_FALSE(ring.ring()) << "a pointer press hides it";
    EXPECT_TRUE(ring.move(FocusMove::Right));
    EXPECT_EQ(focused(), "items") << "shown again where it was";
}

TEST_F(Ring, FollowsTheScreenAndStandsAsideDuringARide) {
    ring.move(FocusMove::Down);
    ring.move(FocusMove::Right);
    ASSERT_EQ(focused(), "settings");
    boxes = &kColumn;  // the panel changed: the focus goes to the new screen's default
    ring.refresh();
    EXPECT_EQ(focused(), "a");
    menu = false;  // a ride: nothing is taken, nothing drawn
    EXPECT_FALSE(ring.move(FocusMove::Down));
    EXPECT_FALSE(ring.pressPoint());
    EXPECT_FALSE(ring.ring());
    menu = true;
    ASSERT_TRUE(ring.ring()) << "back on a menu, it shows again without a key";
    EXPECT_EQ(focused(), "a");
}

TEST_F(Ring, PressesTheFocusAndTheBackTarget) {
    boxes = &kColumn;
    EXPECT_EQ(ring.pressPoint(), Vec2(100, 900)) << "the default, even before the ring showed";
    EXPECT_TRUE(ring.shown());
    EXPECT_FALSE(ring.backPoint()) << "no back target: the game's own back key";
    backAt = 2;
    EXPECT_EQ(ring.backPoint(), Vec2(100, 500));
    menu = false;
    EXPECT_FALSE(ring.backPoint());
}

}  // namespace
}  // namespace vt
