#pragma once
// The settings panel's close button: back to the title group.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class SettingsCloseClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "SettingsCloseClick"; }
    void OnClick() override;
};

}  // namespace velotrax
