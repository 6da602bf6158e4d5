#pragma once
// The more-games button: opens the maker's page for the device's language (Japanese, Turkish, or
// the default page for any other) in the system browser. The addresses are service settings.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class MoreClick : public vt::Behaviour {
public:
    MoreClick();
    std::string_view typeName() const override { return "MoreClick"; }
    void OnClick();
};

// The more-games address for a system language name.
std::string moreGamesAddress(std::string_view language);

}  // namespace velotrax
