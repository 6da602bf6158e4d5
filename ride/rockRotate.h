#pragma once
// Turns a rock to a random heading once: a multiple of 10 degrees from 0 to 350 about its own y
// axis when started, then removes itself.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class rockRotate : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "rockRotate"; }
    void onStarted() override;
};

}  // namespace velotrax
