#pragma once
// Facts about the device the game runs on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The device's system language, spelled as the game names languages: "English", "Japanese",
// "Turkish", "German", ... ("Unknown" when the system names none). Read from the system locale
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in gettext's order) unless an override is set.
std::string deviceLanguage();
void setDeviceLanguageOverride(std::optional<std::string> language);

// Opens an address in the system's browser through the opener the host installs; without one
// (headless) it only logs the address. Returns false when it could not be handed on.
bool openUrl(std::string_view address);
void setUrlOpener(std::function<bool(std::string_view)> opener);

// Asks the host to end the game after the current frame.
void requestQuit();
bool quitRequested();
void clearQuitRequest();

// The language name for a locale string such as "ja_JP.UTF-8", "tr", "pt-BR" ("Unknown" if none).
std::string languageForLocale(std::string_view locale);

}  // namespace vt
