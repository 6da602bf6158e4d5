#pragma once
// A marker with no behaviour of its own: it tags objects that travel by their rigid body so content can find them by type.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class rigidbodyTravel : public vt::Behaviour {
public:
    ~rigidbodyTravel() override;
    std::string_view typeName() const override { return "rigidbodyTravel"; }
};

}  // namespace velotrax
