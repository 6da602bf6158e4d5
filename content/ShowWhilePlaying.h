#pragma once
// Shows the ride's own controls (brake, nitrous and its gauge, camera view, speedometer) only
// while the shell is on its playing screen, read from the running score label being up; on the
// title, pause and end screens they would sit under the menus and take taps meant for nothing.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax::content {

class ShowWhilePlaying : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "ShowWhilePlaying"; }

    std::vector<vt::Ref<vt::SceneObject>> controls;
    vt::Ref<vt::SceneObject> playingMarker;  // active exactly while a run is being played

    void onStarted() override { apply(); }
    void onAfterFrame() override { apply(); }

private:
    void apply();
};

}  // namespace velotrax::content
