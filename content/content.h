#pragma once
// The game's content, wired in one place: every template and scene the game loads by name.
#include <string>

namespace vt {
class Engine;
}

namespace velotrax::content {

// Registers every template and scene with the engine. Call once per engine, before loading.
void registerContent(vt::Engine& engine);
// The scene a fresh start plays first.
std::string firstPlayableScene();

}  // namespace velotrax::content
