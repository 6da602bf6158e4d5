#pragma once
// The pause screen's resume button: unfreezes time, swaps the rectangle advert back for the banner
// and returns to the run.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class ResumeClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "ResumeClick"; }
    void OnClick() override;
};

}  // namespace velotrax
