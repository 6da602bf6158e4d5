#include "platform/prefs/storage_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vt {

namespace {
std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "velotrax";
    const auto home = homeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / "velotrax";
}

std::filesystem::path defaultPreferencesPath() {
    const auto dir = defaultDataDirectory();
    return dir.empty() ? dir : dir / "prefs.sqlite";
}

}  // namespace vt
