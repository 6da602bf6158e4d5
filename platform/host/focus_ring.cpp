/*
 * Keeps track of which menu target has the focus and works out where a move takes it. Every query
 * starts with refresh, which rebuilds the target list from the providers and repairs the focus if
 * its key has gone, so indices are good only until the next refresh and the key is what lasts. The
 * free functions work on a plain list of targets and hold no state; FocusRing adds the key and
 * whether the ring is shown.
 */
#include "platform/host/focus_ring.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace vt {
namespace {

// Reading order: rows from the top (centres within a few pixels count as one row), then left to
// right, then list order.
std::tuple<long, float, int> readingKey(std::span<const FocusTarget> targets, int i) {
    // y points up, so negating it puts higher rows first. Centres at y 800 and 803 both round to
    // -100 and share a row; one at 816 gives -102 and comes earlier. The index at the end keeps
    // any two targets from comparing equal.
    const Vec2 c = targets[std::size_t(i)].rect.centre();
    return {std::lround(-c.y / 8.0f), c.x, i};
}

// The gap between [a0, a1] and [b0, b1]; 0 when they overlap.
float spanGap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(b0 - a1, a0 - b1)); }

// One pass finds both the nearest target beyond from and the one to wrap to. With A, B, C in
// reading order, going forward from C finds nothing later and returns A. A from of -1 gives the
// first or last target; a lone target that already has the focus gives -1.
int stepInReadingOrder(std::span<const FocusTarget> targets, int from, bool forward) {
    const int n = int(targets.size());
    if (n == 0) return -1;
    int best = -1, extreme = -1;
    for (int i = 0; i < n; ++i) {
        if (i == from) continue;
        const auto k = readingKey(targets, i);
        // The wrap's landing: the first (going forward) or last (going back) of all.
        if (extreme < 0 || (forward ? k < readingKey(targets, extreme) : k > readingKey(targets, extreme))) extreme = i;
        if (from < 0) continue;
        const auto here = readingKey(targets, from);
        if (forward ? !(k > here) : !(k < here)) continue;
        if (best < 0 || (forward ? k < readingKey(targets, best) : k > readingKey(targets, best))) best = i;
    }
    return best >= 0 ? best : extreme;
}

}  // namespace

int focusStep(std::span<const FocusTarget> targets, int from, FocusMove move) {
    if (move == FocusMove::Next || move == FocusMove::Previous)
        return stepInReadingOrder(targets, from, move == FocusMove::Next);
    // Without a valid starting point there is no direction to measure, so the move lands on the
    // default target.
    if (from < 0 || from >= int(targets.size())) return defaultFocus(targets);
    const FocusRect& here = targets[std::size_t(from)].rect;
    const Vec2 c = here.centre();
    const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
    // Up and Right are the positive directions, as y points up; ahead is then positive for targets
    // on the side pressed.
    const float sign = (move == FocusMove::Up || move == FocusMove::Right) ? 1.0f : -1.0f;
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < int(targets.size()); ++i) {
        if (i == from) continue;
        const FocusRect& r = targets[std::size_t(i)].rect;
        const Vec2 d = r.centre() - c;
        const float ahead = sign * (vertical ? d.y : d.x);
        // Targets level with the focus, or less than a pixel ahead, do not count as lying that
        // way.
        if (ahead < 1.0f) continue;
        const float gap = vertical ? spanGap(here.min.x, here.max.x, r.min.x, r.max.x)
                                   : spanGap(here.min.y, here.max.y, r.min.y, r.max.y);
        const float offset = std::abs(vertical ? d.x : d.y);
        // The lowest score wins. A button 100 ahead in the same column scores 100; one only 60
        // ahead, with a gap of 30 and an offset of 100, scores 60 + 60 + 25 = 145 and loses. On a
        // tie the earlier in the list stays.
        const float score = ahead + 2.0f * gap + 0.25f * offset;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

int defaultFocus(std::span<const FocusTarget> targets) {
    int best = -1;
    for (int i = 0; i < int(targets.size()); ++i) {
        const FocusTarget& t = targets[std::size_t(i)];
        if (best < 0) {
            best = i;
            continue;
        }
        const FocusTarget& b = targets[std::size_t(best)];
        // The mark decides only when the two differ; two preferred targets are compared by area
        // like any others.
        if (t.preferred != b.preferred) {
            if (t.preferred) best = i;
            continue;
        }
        // Areas within a pixel's rounding are equal: reading order decides.
        const float ta = t.rect.area(), ba = b.rect.area();
        if (ta > ba + 1.0f || (std::abs(ta - ba) <= 1.0f && readingKey(targets, i) < readingKey(targets, best)))
            best = i;
    }
    return best;
}

// clear() in refresh keeps this capacity, so listing the screen again need not allocate each time.
FocusRing::FocusRing() { screen_.targets.reserve(64); }

void FocusRing::addProvider(Provider provider) { providers_.push_back(std::move(provider)); }

// If two targets share a key, the first in the list is taken.
int FocusRing::focusIndex() const {
    for (int i = 0; i < int(screen_.targets.size()); ++i)
        if (screen_.targets[std::size_t(i)].key == focusKey_) return i;
    return -1;
}

bool FocusRing::refresh() {
    screen_.targets.clear();
    screen_.menu = false;
    for (const Provider& p : providers_) p(screen_);
    // Off a menu the list is emptied whatever the providers added, which also sets the focus key
    // to null below; the next menu starts at its default target.
    if (!screen_.menu) screen_.targets.clear();
    if (focusKey_ == nullptr || focusIndex() < 0) {
        const int d = defaultFocus(screen_.targets);
        focusKey_ = d >= 0 ? screen_.targets[std::size_t(d)].key : nullptr;
    }
    return screen_.menu;
}

bool FocusRing::move(FocusMove direction) {
    // Refreshing first means focusIndex below finds a target whenever the list has one. A menu
    // with no targets still takes the input.
    if (!refresh()) return false;
    const bool wasShown = shown_;
    shown_ = true;
    // The first move only shows where the focus is; the player sees it before it moves.
    if (!wasShown) return true;
    const int to = focusStep(screen_.targets, focusIndex(), direction);
    if (to >= 0) focusKey_ = screen_.targets[std::size_t(to)].key;
    return true;
}

std::optional<Vec2> FocusRing::pressPoint() {
    if (!refresh()) return std::nullopt;
    const int i = focusIndex();
    if (i < 0) return std::nullopt;
    shown_ = true;
    return screen_.targets[std::size_t(i)].rect.centre();
}

// Takes the first back target in list order and leaves the focus where it was.
std::optional<Vec2> FocusRing::backPoint() {
    if (!refresh()) return std::nullopt;
    for (const FocusTarget& t : screen_.targets)
        if (t.back) {
            shown_ = true;
            return t.rect.centre();
        }
    return std::nullopt;
}

std::optional<FocusRect> FocusRing::ring() {
    // The hidden test comes before refresh, so the providers are not run for a ring that will not
    // be drawn.
    if (!shown_ || providers_.empty() || !refresh()) return std::nullopt;
    const int i = focusIndex();
    if (i < 0) return std::nullopt;
    return screen_.targets[std::size_t(i)].rect;
}

}  // namespace vt
