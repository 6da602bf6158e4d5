#pragma once
// The in-run pause button: swaps the banner for the rectangle advert, freezes time and shows the
// pause screen's resume and restart buttons over the backdrop.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class PauseClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "PauseClick"; }
    void OnClick() override;
};

}  // namespace velotrax
