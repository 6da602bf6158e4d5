#pragma once
// Pieces of the shell scene shared by its builders: captions the scene itself picks for the
// device's language (those the shell's script does not localise), and the panels built apart.
#include <string>

#include "platform/core/engine.h"

namespace velotrax::content {

// A caption in English, Japanese and Turkish; every other language reads English.
struct ShellWords {
    const char* english;
    const char* japanese;
    const char* turkish;
    // In the device's language as the scene is built.
    std::string here() const;
};

// Depths of the shell's layers, above the ride's controls (depths up to 11).
namespace ShellDepth {
inline constexpr int Tutorial = 14;
inline constexpr int Playing = 15;
inline constexpr int Backdrop = 20;
inline constexpr int Title = 22;
inline constexpr int Pause = 24;
inline constexpr int Panel = 30;
inline constexpr int EndPopup = 40;
}  // namespace ShellDepth

// An image button: a picture with a button on it, and a click handler when given.
vt::SceneObject& imageButton(vt::Engine& e, std::string name, vt::SceneObject* parent, vt::Vec2 at,
                             std::string spriteName, vt::Vec2 size, int depth);

void buildItemsPanel(vt::Engine& e);
void buildSettingsPanel(vt::Engine& e);
void buildEndPopup(vt::Engine& e);
void buildTutorial(vt::Engine& e);

}  // namespace velotrax::content
