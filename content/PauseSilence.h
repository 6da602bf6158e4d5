#pragma once
// Quiets a riding environment's pause popup: the master volume goes to 0 when the popup opens
// and back to what it was when the player resumes. It sits beside the popup's ButtonPause and
// answers to the same two names, so whatever opens or closes the popup by name quiets it too.
// A volume someone else changed meanwhile (an advert manager saving and restoring its own) is
// left as it is.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax::content {

class PauseSilence : public vt::Behaviour {
public:
    PauseSilence();
    std::string_view typeName() const override { return "PauseSilence"; }

    void PopupOpen();
    void PopupClose();

private:
    float saved_ = 1;
    bool silenced_ = false;
};

}  // namespace velotrax::content
