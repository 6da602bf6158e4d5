/*
 * Maps progress from 0 to 1 onto an eased value and translates between easings and their names.
 * ease() pins both ends and leaves the interior to curve(), whose formulas need not meet 0 and 1
 * exactly. findEase() compares names after normalised() has reduced both sides to one spelling,
 * and easeOr() adds a warning and a fallback. punchCurve() stands apart: it starts and ends at 0.
 */
#include "platform/tween/easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace vt {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float outBounce(float t) {
    // Four parabolas joined where they touch 1: at t = 1 / 2.75, 2 / 2.75 and 2.5 / 2.75. The
    // comma expressions first shift t to the middle of its arc, whose lowest point is the added
    // constant, so the second arc dips to 0.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// Powers for quad..quint: in, out and in-out share one shape each.
float inPow(float t, int n) { return std::pow(t, float(n)); }
float outPow(float t, int n) { return 1 - std::pow(1 - t, float(n)); }
float inOutPow(float t, int n) {
    // The halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
    // 0.25 / 2 = 0.875.
    return t < 0.5f ? std::pow(2.0f, float(n - 1)) * std::pow(t, float(n)) : 1 - std::pow(2 - 2 * t, float(n)) / 2;
}

float curve(Ease e, float t) {
    constexpr float back = 1.70158f, backInOut = back * 1.525f;
    constexpr float elastic = 2 * kPi / 3, elasticInOut = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad: return inPow(t, 2);
        case Ease::OutQuad: return outPow(t, 2);
        case Ease::InOutQuad: return inOutPow(t, 2);
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        // Gives 2^-10 rather than 0 at t = 0; ease() covers that end itself.
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        case Ease::InBack: return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (back + 1) * u * u * u + back * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2 * t;
            return t < 0.5f ? u * u * ((backInOut + 1) * u - backInOut) / 2
                            : ((u - 2) * (u - 2) * ((backInOut + 1) * (u - 2) + backInOut) + 2) / 2;
        }
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * elastic);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * elastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * elasticInOut) / 2 + 1;
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        // The squared (1 - t) factor brings the swing to nothing at t = 1; t = 0.5 already gives
        // about 1.05.
        case Ease::Spring:
            // Rushes past the target, then settles on it with a shrinking swing.
            return 1 - std::cos(t * kPi * (0.5f + 2.5f * t * t)) * (1 - t) * (1 - t);
    }
    return t;
}

// Indexed by the enum's value, so the order must match Ease. A list that is too short still
// compiles and leaves empty names at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
    "spring",
};

// Lower case, no separators, no leading "ease", short curve names: "inoutcubic", "outexpo".
std::string normalised(std::string_view name) {
    std::string s;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_') s += char(std::tolower(static_cast<unsigned char>(c)));
    // The length check keeps a bare "ease" from becoming an empty name. "Ease-In-Out Quadratic"
    // becomes "inoutquadratic" here and "inoutquad" after the loop below.
    if (s.starts_with("ease") && s.size() > 4) s.erase(0, 4);
    static constexpr std::pair<std::string_view, std::string_view> kLong[] = {
        {"sinusoidal", "sine"}, {"quadratic", "quad"}, {"quartic", "quart"},
        {"quintic", "quint"},   {"exponential", "expo"}, {"circular", "circ"},
    };
    for (auto [longName, shortName] : kLong)
        if (s.ends_with(longName)) {
            s.replace(s.size() - longName.size(), longName.size(), shortName);
            break;
        }
    return s;
}

}  // namespace

float ease(Ease e, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    // Results between the ends may leave the range 0..1, as the back and elastic curves overshoot.
    return curve(e, t);
}

std::string_view easeName(Ease e) {
    // A value outside the table reads as linear, matching what curve() falls back to.
    const int i = int(e);
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("linear");
}

std::optional<Ease> findEase(std::string_view name) {
    const std::string wanted = normalised(name);
    // A name made only of separators also ends up empty here.
    if (wanted.empty()) return std::nullopt;
    for (int i = 0; i < kEaseCount; ++i)
        if (normalised(kNames[i]) == wanted) return Ease(i);
    return std::nullopt;
}

Ease easeOr(std::string_view name, Ease fallback) {
    if (auto e = findEase(name)) return *e;
    logWarning("Unknown easing '", name, "'; using ", easeName(fallback));
    return fallback;
}

float punchCurve(float t) {
    if (!(t > 0) || t >= 1) return 0;
    // Two full swings that shrink to nothing; scaled so the first swing peaks at exactly 1.
    auto raw = [](float x) { return std::sin(4 * kPi * x) * (1 - x) * (1 - x); };
    // Found once, on the first call that gets this far, and then reused. The samples stop just
    // short of x = 0.25, where the first swing ends; the peak is about 0.78 near x = 0.11.
    static const float peak = [&] {
        float best = 0, at = 0;
        for (int i = 1; i < 2000; ++i)
            if (float x = float(i) / 8000; raw(x) > best) best = raw(x), at = x;
        // Both neighbours are computed before the inner loop runs, so moving at does not shift the
        // second one.
        for (float h = 1.0f / 8000; h > 1e-7f; h /= 2)  // climb to the top between samples
            for (float x : {at - h, at + h})
                if (raw(x) > best) best = raw(x), at = x;
        return best;
    }();
    return raw(t) / peak;
}

}  // namespace vt
