/*
 * Holds small process-wide settings, each in a function-local static made on first use, and turns
 * locale strings into language names. Requests such as a sleep time-out are stored or passed to a
 * handler the host installs, while the quit flag is simply kept until it is read and cleared.
 */
#include "platform/core/device.h"

#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"

namespace vt {
namespace {
std::optional<std::string>& override() {
    static std::optional<std::string> value;
    return value;
}

// Codes are unique but names are not: "nb" and "no" both give "Norwegian".
struct LanguageName {
    const char* code;
    const char* name;
};
// ISO 639-1 codes of the languages a phone commonly reports.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
};
}  // namespace

namespace {
std::function<bool(std::string_view)>& urlOpener() {
    static std::function<bool(std::string_view)> opener;
    return opener;
}
int& sleepTimeout() {
    static int value = kScreenSystemSetting;
    return value;
}
std::function<void(int)>& sleepHandler() {
    static std::function<void(int)> handler;
    return handler;
}
bool& quitFlag() {
    static bool flag = false;
    return flag;
}
}  // namespace

bool openUrl(std::string_view address) {
    if (!urlOpener()) {
        logInfo("Open URL (no browser here): ", address);
        return false;
    }
    return urlOpener()(address);
}
void setUrlOpener(std::function<bool(std::string_view)> opener) { urlOpener() = std::move(opener); }
void setScreenSleepTimeout(int seconds) {
    sleepTimeout() = seconds;
    // The value is stored first, so screenSleepTimeout() already returns it while the handler
    // runs.
    if (sleepHandler()) sleepHandler()(seconds);
}
int screenSleepTimeout() { return sleepTimeout(); }
void setScreenSleepHandler(std::function<void(int)> handler) {
    sleepHandler() = std::move(handler);
    // A handler installed late still applies what the game asked for.
    if (sleepHandler() && sleepTimeout() != kScreenSystemSetting) sleepHandler()(sleepTimeout());
}
void requestQuit() { quitFlag() = true; }
bool quitRequested() { return quitFlag(); }
void clearQuitRequest() { quitFlag() = false; }

void setDeviceLanguageOverride(std::optional<std::string> language) { override() = std::move(language); }
const std::optional<std::string>& deviceLanguageOverride() { return override(); }

std::string languageForLocale(std::string_view locale) {
    std::string code;
    // Keeps only the leading letters, in lower case: "pt-BR" stops at the hyphen and gives "pt",
    // so "Portuguese". Longer codes are not cut to two letters: "fil_PH" gives "fil", which
    // matches nothing.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& l : kLanguages)
        if (code == l.code) return l.name;
    return "Unknown";
}

// Case matters, and "Unknown" is not in the table, so it returns false.
bool isLanguageName(std::string_view name) {
    for (const auto& l : kLanguages)
        if (name == l.name) return true;
    return false;
}

std::string deviceLanguage() {
    // An override wins over the environment and is returned as it stands, without a check against
    // the table.
    if (override()) return *override();
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string_view value(v);
        // "de:en" becomes "de". Without a colon, find() gives npos and substr() keeps the whole
        // value.
        value = value.substr(0, value.find(':'));  // LANGUAGE lists several
        // The C and POSIX locales name no language, so the next variable is tried.
        if (value == "C" || value.starts_with("C.") || value == "POSIX") continue;
        // The first usable variable decides, even when its language is not in the table; later
        // ones are not consulted.
        return languageForLocale(value);
    }
    return "Unknown";
}

}  // namespace vt
