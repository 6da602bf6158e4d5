#pragma once
// One running tween as the tween system stores it. Internal to the tween module: game code holds
// a Tween handle instead.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/tween/easing.h"

namespace vt {

using TweenId = uint64_t;

// The part of a pose a punch or a shake moves.
enum class PoseChannel : uint8_t { Position, Rotation, Scale };

enum class RepeatStyle : uint8_t { Restart, BackAndForth };

enum class TweenKind : uint8_t { Position, Rotation, Scale, Color, Alpha, Value, Number, Punch, Shake };

// A call by method name: on one behaviour, or sent to every behaviour of an object.
struct NamedCall {
    Ref<Behaviour> behaviour;
    Ref<SceneObject> object;
    std::string method;
};

struct TweenRecord {
    TweenId id = 0;
    TweenKind kind = TweenKind::Number;
    PoseChannel channel = PoseChannel::Position;
    Ease curve = Ease::OutExpo;
    RepeatStyle repeatStyle = RepeatStyle::Restart;
    bool local = false;     // local pose instead of world (positions, rotations, punches, shakes)
    bool realTime = false;  // advance by real frame time, ignoring the time scale
    bool begun = false;     // start values read (the delay has passed)
    bool live = true;
    int repeats = 1;        // < 0: forever
    float duration = 0;
    float delay = 0;
    double elapsed = 0;
    uint64_t createdFrame = 0;

    Ref<SceneObject> object;
    Ref<Component> component;  // set when an accessor belongs to a component

    Vec4 from{0}, to{0};  // xyz for poses, rgba for colours, x for single floats
    Vec3 turn{0};         // rotations: the signed angle to go about each axis
    // Punches and shakes: the offset they put on the pose in the tween stage and take off again
    // when the next frame begins, with the pose before it and the pose they wrote.
    Vec3 amount{0}, base{0}, applied{0}, written{0};
    Quat baseTurn{1, 0, 0, 0}, offsetTurn{1, 0, 0, 0}, writtenTurn{1, 0, 0, 0};
    bool offsetOn = false;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;

    NamedCall updateCall, doneCall;
    std::function<void(float)> updateFn;
    std::function<void()> doneFn;
    std::string name;
};

}  // namespace vt
