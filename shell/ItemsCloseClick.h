#pragma once
// The items panel's close button: back to the title group.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class ItemsCloseClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "ItemsCloseClick"; }
    void OnClick() override;
};

}  // namespace velotrax
