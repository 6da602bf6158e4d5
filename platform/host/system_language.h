#pragma once
#include <string>

namespace vt {

// The system's preferred language, spelled as the game names languages ("Unknown" for none).
// Each host answers it from its own system: the desktop's locales, the browser's languages.
std::string systemLanguage();

}  // namespace vt
