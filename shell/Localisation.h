#pragma once
// The shell's fixed localisation table. English is the base for every language; Japanese and
// Turkish replace some captions, texts and sprites, and every other language keeps the scene's own.
#include <optional>
#include <string>
#include <string_view>

namespace velotrax {

struct LocalisedTexts {
    std::string_view strScore;
    std::string_view strBestScore;
    std::string_view strShare;
    // Texts the scene builds in English; empty optional keeps the scene's own text.
    std::optional<std::string_view> infoText = std::nullopt;
    int infoFontSize = 0;  // 0 leaves the label's size as built
    std::optional<std::string_view> scoreText = std::nullopt;
    std::optional<std::string_view> highscoreText = std::nullopt;
    std::string_view shareSprite;
    std::string_view infoFrameSprite;
    // Whether the language-suffixed title, start, items, video and settings sprites apply.
    bool suffixedSprites = false;
};

// The column for a system language name as the engine spells it ("English", "Japanese", ...).
const LocalisedTexts& localisedTexts(std::string_view language);

// Two-letter suffix of the settings toggles' knob sprites: "ja", "tr", else "en".
std::string_view toggleSuffix(std::string_view language);

}  // namespace velotrax
