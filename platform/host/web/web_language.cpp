/*
 * Turns the language tag reported by the browser or node into the game's language name: the script
 * picks a tag and copies it to the heap, and systemLanguage maps it.
 */
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/core/device.h"
#include "platform/host/system_language.h"

namespace {

// The browser's first language ("ja-JP"); under node, the environment's locale as on the desktop.
EM_JS(char*, vt_web_locale, (), {
    var tag = "";
    if (typeof navigator !== "undefined" && navigator.languages && navigator.languages.length)
        tag = navigator.languages[0];
    else if (typeof navigator !== "undefined" && navigator.language)
        tag = navigator.language;
    else if (typeof process !== "undefined" && process.env)
        tag = process.env.LANGUAGE || process.env.LC_ALL || process.env.LC_MESSAGES || process.env.LANG || "";
    return allocateUTF8(String(tag).replace("-", "_"));
});

}  // namespace

namespace vt {

std::string systemLanguage() {
    char* raw = vt_web_locale();
    const std::string tag = raw ? raw : "";
    // Freed only after tag has taken its own copy; free accepts null.
    std::free(raw);
    return tag.empty() ? "Unknown" : languageForLocale(tag);
}

}  // namespace vt
