#pragma once
// Keeps at most one heavy vehicle on the road: a heavy vehicle that starts while another is in
// play removes itself at once; the one in play clears the process-wide flag when it leaves the
// view behind the bike (and is removed 1 s later), and the flag is cleared when the scene is
// replaced. A heavy vehicle removed any other way within its scene never clears it.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class JustOneHeavyVechileOnScene : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "JustOneHeavyVechileOnScene"; }

    static inline bool isHeavyVechileOnScene = false;
    static void resetProcessState();

    void onStarted() override;
    void onNoLongerVisible() override;
};

}  // namespace velotrax
