#pragma once
// Easing curves by their standard names.
//
// ease(curve, t) maps progress t to eased progress. Every curve has exact endpoints: t <= 0 gives
// 0 and t >= 1 gives 1. Sine, quad, cubic, quart, quint, expo, circ and linear rise monotonically
// within 0..1; bounce stays within 0..1 but dips; back, elastic and spring overshoot in between.
//
// Names: the canonical form is "linear", "spring" or "ease" + In/Out/InOut + curve, as in
// "easeInOutCubic" or "easeOutExpo". findEase also reads the spelled-out forms content uses
// ("in-out cubic", "ease-out exponential", "out-quadratic", "In Elastic"): case, spaces, hyphens
// and underscores do not matter, a leading "ease" is optional, and the long curve names
// (sinusoidal, quadratic, cubic, quartic, quintic, exponential, circular) stand for the short ones.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Spring,
};
inline constexpr int kEaseCount = int(Ease::Spring) + 1;

float ease(Ease curve, float t);

// The canonical name ("easeInOutCubic").
std::string_view easeName(Ease curve);
// The curve of a canonical or spelled-out name; nothing for an unknown name.
std::optional<Ease> findEase(std::string_view name);
// The curve of a name, or fallback with a warning naming the unknown curve.
Ease easeOr(std::string_view name, Ease fallback);

// The shape of a punch: 0 at both ends, a first swing out to 1, then a damped wobble back.
float punchCurve(float t);

}  // namespace vt
