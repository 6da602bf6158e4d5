#pragma once
// The developer's screenshot key: on each press of G it asks for a 640 x 1136 windowed screen,
// reads the screen's size and writes "ScreenShot-<w>X<h>-<n>.png" into screenshots/ under the
// user's data directory, n being the stored "number", which then goes up by one. Headless (no
// captured picture) it writes a black frame of the screen's size, so the numbering matches what a
// player on a device would see; if nothing can be written it logs why and still counts.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class takeScreenShot : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "takeScreenShot"; }
    void onFrame() override;

    // screenshots/ under the user's data directory (empty when there is none).
    static std::filesystem::path screenshotDirectory();

private:
    std::string resolution;
};

}  // namespace velotrax
