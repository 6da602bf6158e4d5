#pragma once
// The title's items button: shows the items panel with the coin balance and the video button in
// place of the title group.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class ItemsClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "ItemsClick"; }
    void OnClick() override;
};

}  // namespace velotrax
