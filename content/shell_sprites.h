#pragma once
// The shell's sprites, painted in code (each picture once per process, on its first draw, so a
// headless run paints none) and registered in the interface's atlas once per engine:
// the vehicles "car1".."car6", the vehicle buttons "select_"/"buy_" + language and "selected",
// the title, start, items, video and settings pictures per language, the settings switches, the
// share buttons, the information frames, the loading screens, the badges of the showcase popups
// and the plain icons of the shell's other buttons.
//
// Language-suffixed families exist for every language name the engine can report (English for
// all but Japanese and Turkish, which have their own captions), so no player meets an empty
// button; a name outside them (an override such as "Klingon") shows nothing, logged once by the
// atlas. Pictures carry no text: each sprite's caption, in its language, goes in the atlas entry
// for the drawer to write over the picture (and in a table here, for code that has no atlas).
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vt {
class SpriteAtlas;
}

namespace velotrax::content {

// Every language name the engine's device language can take, "Unknown" included.
const std::vector<std::string>& knownLanguageNames();

// Adds every shell sprite to the atlas (again on a second call: the atlas keeps the last).
void registerShellSprites(vt::SpriteAtlas& atlas);

// The caption a sprite shows over its picture (empty for pictures without one).
std::string_view shellSpriteCaption(std::string_view spriteName);
const std::map<std::string, std::string, std::less<>>& shellSpriteCaptions();

}  // namespace velotrax::content
