#pragma once
// The played game's pause keys and focus rule, for the desktop window and the page alike. Each
// frame, after the input stage's own reading: P, Escape and Pause (a pad's Start) pause a ride or
// resume it from its pause screen, and Return restarts from the shell's end popup. While the
// window is out of focus (or hidden, or the page's tab left) a ride that is going on is paused, so
// an alt-tab never lets it ride on unseen, and the sound is silenced at the host while the ride
// stands paused unseen; regaining focus resumes nothing by itself.
// Created after the input and interface modules, so within the input stage it runs after them.
#include <functional>

#include "platform/core/engine.h"
#include "platform/host/window_change.h"

namespace velotrax::app {

class PauseControls : public vt::EngineModule {
public:
    explicit PauseControls(vt::Engine& engine) : engine_(engine) {}

    // Told by the host's focus hook; pauses at once, so a minimised window sleeps paused.
    void windowChanged(vt::WindowChange change);
    // Silences or restores the host's sound output.
    void setSoundSwitch(std::function<void(bool muted)> mute) { mute_ = std::move(mute); }

    bool unfocused() const { return unfocused_ || hidden_; }
    void beginFrame(vt::Engine&) override;

private:
    void apply();

    vt::Engine& engine_;
    std::function<void(bool)> mute_;
    bool unfocused_ = false;
    bool hidden_ = false;
    bool muted_ = false;
};

}  // namespace velotrax::app
