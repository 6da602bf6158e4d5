#pragma once
// Shared base of the shell's click handlers: each takes the shell manager when started and exposes
// "OnClick", which the UI toolkit calls by name on every behaviour of the clicked button. Input
// runs before the frame's starts, so a click in the frame after a button appears can reach a
// handler that has not started yet: that click takes the manager itself.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class MainManager;

class ClickHandler : public vt::Behaviour {
public:
    ClickHandler();
    void onStarted() override;
    virtual void OnClick() = 0;

protected:
    vt::Ref<MainManager> m_MainManager;

private:
    void clicked();
};

// The title group that the panels hide and bring back, in the order the screens switch it:
// the title, the vehicle picture, the information box, the start and settings buttons.
void setTitleGroupActive(MainManager& manager, bool active);

}  // namespace velotrax
