#pragma once
// Base of the HUD's held controls: held while its on-screen hold button is held OR any of its
// keys is held. Each frame it tells the subclass the held state and, when that changes, the
// change. Disabling a held control releases it. A control without a button works from its keys.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace velotrax {

class HoldControl : public vt::Behaviour {
public:
    // Designer values: the on-screen button (taken from this object when left empty) and keys.
    vt::Ref<vt::HoldButton> holdButton;
    std::vector<vt::Key> keys;

    bool isHeld() const { return held_; }

    void onStarted() override;
    void onFrame() override;
    void onDisabled() override;

protected:
    explicit HoldControl(std::vector<vt::Key> defaultKeys) : keys(std::move(defaultKeys)) {}
    virtual void heldChanged(bool /*held*/) {}
    virtual void whileHeldState(bool /*held*/) {}

private:
    bool readHeld() const;
    bool held_ = false;
};

}  // namespace velotrax
