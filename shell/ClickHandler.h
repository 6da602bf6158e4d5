#pragma once
// Shared base of the shell's click handlers: each takes the shell manager when started and exposes
// "OnClick", which the UI toolkit calls by name on every behaviour of the clicked button. A click
// before the handler has started meets an empty manager reference and stops there.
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
};

}  // namespace velotrax
