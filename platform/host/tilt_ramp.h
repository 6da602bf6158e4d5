#pragma once
// Steering keys as the phone's sideways tilt. A held key leans the acceleration toward ±1 g over
// kRiseSeconds and letting go brings it back to 0 over kFallSeconds, so keys steer with the
// same gradual feel as tilting a phone. A pad's stick, when pushed past its dead zone, sets the
// target directly (still ramped).
namespace vt {

class TiltRamp {
public:
    static constexpr float kRiseSeconds = 0.15f;  // 0 to full
    static constexpr float kFallSeconds = 0.10f;  // full to 0
    static constexpr float kStickDeadZone = 0.15f;

    void setKeys(bool left, bool right) { left_ = left; right_ = right; }
    // Stick x in [-1, 1].
    void setStick(float x) { stick_ = x; }
    // Moves the tilt on by dt seconds of real time and returns it.
    float advance(float dt);
    float value() const { return value_; }
    float target() const;
    void reset() { value_ = 0; left_ = right_ = false; stick_ = 0; }

private:
    bool left_ = false, right_ = false;
    float stick_ = 0;
    float value_ = 0;
};

}  // namespace vt
