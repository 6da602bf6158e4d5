#pragma once
// The leaderboard button: opens the game services' leaderboard view.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class ScoreClick : public ClickHandler {
public:
    std::string_view typeName() const override { return "ScoreClick"; }
    void OnClick() override;
};

}  // namespace velotrax
