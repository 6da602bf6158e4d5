#pragma once
// The title's settings button: shows the settings panel in place of the title group.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class SettingsClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "SettingsClick"; }
    void OnClick() override;
};

}  // namespace velotrax
