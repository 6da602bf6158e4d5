#pragma once
// Plain, immediate scene changes by fixed names, meant for buttons of the showcase scenes:
// "02_Play", "03_Stage", "01_Title" (which first sets the time scale to 1), "04_Endpopup" and
// "05_Animation". Unknown scenes are the engine's to report.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class LoadLevel : public vt::Behaviour {
public:
    LoadLevel();
    std::string_view typeName() const override { return "LoadLevel"; }

    void LoadPlay();
    void LoadStage();
    void LoadTitle();
    void LoadEndpopup();
    void LoadAnimation();
};

}  // namespace velotrax
