#pragma once
// A readable dump of a preferences store as one JSON object, keys in byte order:
//   {"KEY": {"type": "int" | "float" | "string", "value": ...}, ...}
// Text is escaped as JSON requires; bytes that are not valid UTF-8 become U+FFFD so the dump
// is always valid JSON. Floats print in their shortest exact form; NaN and the infinities,
// which JSON cannot hold as numbers, print as the strings "NaN", "Infinity" and "-Infinity".
#include <string>

#include "platform/prefs/preferences_store.h"

namespace vt {

std::string preferencesJson(const PreferencesStore& store);
// The same escaping, for one text: returns the quoted JSON string.
std::string jsonQuoted(std::string_view text);

}  // namespace vt
