#pragma once
// The title's start button: hides the title group, shows the run's pause button, score and coin
// counter, unfreezes time and starts the run.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class StartClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "StartClick"; }
    void OnClick() override;
};

}  // namespace velotrax
