#pragma once
// The window's options screen: the player's options (content/player_options.h) on a panel over
// a dim backdrop in the 640 x 1136 canvas, made of the interface's own buttons, labels and
// sliders. Opened by O or F1, or by the settings panel's OPTIONS button; closed by BACK, Escape,
// O or F1. While it is open the game is frozen (time scale 0, put back on close) and held back
// from keys and the pointer, so nothing under the panel acts on them. Every change is stored and
// put into effect at once; a changed language shows on the screen at once and in the game's
// texts when it closes (the scene is rebuilt then, unless a ride is under way: that keeps going,
// and the next scene shows the new language).
#include <memory>
#include <string>

#include "content/player_options.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace velotrax::app {

class OptionsScreen {
public:
    explicit OptionsScreen(vt::Engine& engine);
    ~OptionsScreen();
    OptionsScreen(const OptionsScreen&) = delete;
    OptionsScreen& operator=(const OptionsScreen&) = delete;

    bool isOpen() const { return open_; }
    // Takes effect at the next beforeStep, so the press that asked belongs to the frame it was in.
    void requestOpen() { openWanted_ = true; }
    void requestClose() { closeWanted_ = true; }
    // Once a frame before the engine's step: the keys of the last frame, requests, and a scene
    // replaced under the open screen (which closes it).
    void beforeStep();

private:
    struct Widgets;
    void open();
    void close();
    void build();
    void refresh();
    void change(const content::PlayerOptions& next);
    void tearDown();

    vt::Engine& engine_;
    bool open_ = false, openWanted_ = false, closeWanted_ = false;
    // Closed by a key still held: the game stays held back until it is let go, so its release
    // (the ride kit's main menu quits on Escape's release) does not reach the game.
    bool holdUntilReleased_ = false;
    vt::Ref<vt::SceneObject> root_;
    std::string scene_;
    float savedTimeScale_ = 1;
    std::string languageAtOpen_;
    bool recentred_ = false;
    std::unique_ptr<Widgets> w_;
};

}  // namespace velotrax::app
