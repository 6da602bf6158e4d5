/*
 * Polls the pointer and Escape once a frame and passes presses to MouseDown and releases to
 * MouseUp. A press changes only the look, while a release does the work: it opens another panel
 * and switches this one off, opens a page or quits. isDrag outlives the frame, since the event
 * that set it may come earlier than the release it blocks.
 */
#include "menus/MainMenu.h"

#include <array>
#include <string>

#include "menus/ButtonPick.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/services/platform_services.h"

namespace velotrax {

namespace {

// Button names in the order of menuButtonRenders.
constexpr std::array<std::string_view, 5> kButtons = {"Play", "Store", "more", "RateUs", "Quit"};

}  // namespace

void MainMenu::onEnabled() { opening_.mark(engine()); }

void MainMenu::onFrame() {
    if (opening_.isNow(engine())) return;
    const vt::Input& input = engine().module<vt::Input>();
    // The GUI pass comes first: a frame with no event keeps what the last one said.
    const auto& events = input.guiEvents();
    // Only the frame's last event counts: a drag followed by another kind leaves isDrag false.
    if (!events.empty()) isDrag = events.back().kind == vt::GuiEvent::Kind::Drag;

    const vt::Vec3 pointer(input.pointerPosition(), 0);
    if (input.pointerWentDown()) MouseDown(pointer);
    if (!isActiveAndEnabled()) return;
    if (input.pointerWentUp()) MouseUp(pointer);
    // "Play" or "Store" may just have switched this panel off, and Escape must not quit from a
    // closed menu.
    if (!isActiveAndEnabled()) return;
    if (input.keyWentUp(vt::Key::Escape)) vt::requestQuit();
}

void MainMenu::MouseDown(vt::Vec3 position) {
    const std::optional<vt::RayHit> pressed = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    if (!pressed) return;
    playClickSound();
    const std::string name = pickedName(*pressed);
    // The name's index is also the renderer's index, so both orders must agree: "more" is entry 2
    // and changes menuButtonRenders[2].
    for (std::size_t i = 0; i < kButtons.size(); ++i)
        if (name == kButtons[i]) showButtonLook(menuButtonRenders, i, buttonTexture, 1, "MainMenu");
}

void MainMenu::MouseUp(vt::Vec3 position) {
    if (isDrag) return;
    // Resets the whole list because the release may land on another button than the press, or on
    // none.
    for (std::size_t i = 0; i < menuButtonRenders.size(); ++i)
        showButtonLook(menuButtonRenders, i, buttonTexture, 0, "MainMenu");
    hit = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    if (!hit) return;
    const std::string name = pickedName(*hit);
    if (name == "Play") {
        BIKESelection->setActive(true);
        object().setActive(false);
    } else if (name == "Store") {
        storeObject->setActive(true);
        object().setActive(false);
    } else if (name == "more" || name == "RateUs") {
        vt::openUrl(engine().module<vt::PlatformServices>().settings().cataloguePageAddress);
    } else if (name == "Quit") {
        vt::requestQuit();
    }
}

}  // namespace velotrax
