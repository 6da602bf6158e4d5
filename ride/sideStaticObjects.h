#pragma once
// A marker with no behaviour of its own: it tags scenery that stands beside the road so content can find them by type.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class sideStaticObjects : public vt::Behaviour {
public:
    ~sideStaticObjects() override;
    std::string_view typeName() const override { return "sideStaticObjects"; }
};

}  // namespace velotrax
