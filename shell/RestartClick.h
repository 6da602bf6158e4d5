#pragma once
// Restart (pause screen and end popup): swaps the rectangle for the banner, reloads "Game" (whose
// script then returns to the title) and asks for a full-screen advert.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class RestartClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "RestartClick"; }
    void OnClick() override;
};

}  // namespace velotrax
