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
const std::optional<std::string>& deviceLanguageOverride();

// Opens an address in the system's browser through the opener the host installs; without one
// (headless) it only logs the address. Returns false when it could not be handed on.
bool openUrl(std::string_view address);
void setUrlOpener(std::function<bool(std::string_view)> opener);

// The screen's sleep time-out: how long the display may sit idle before it dims, in seconds,
// or kScreenNeverSleeps to keep it awake while the game runs (kScreenSystemSetting, the
// default, leaves it to the system). The host installs a handler that applies it (the desktop's
// screen-saver switch); without one the value is only kept.
inline constexpr int kScreenNeverSleeps = -1;
inline constexpr int kScreenSystemSetting = -2;
void setScreenSleepTimeout(int seconds);
int screenSleepTimeout();
void setScreenSleepHandler(std::function<void(int)> handler);

// Asks the host to end the game after the current frame.
void requestQuit();
bool quitRequested();
void clearQuitRequest();

// Whether `name` is one of the language names above ("English", "Japanese", ...), exactly.
bool isLanguageName(std::string_view name);

// The language name for a locale string such as "ja_JP.UTF-8", "tr", "pt-BR" ("Unknown" if none).
std::string languageForLocale(std::string_view locale);

}  // namespace vt
