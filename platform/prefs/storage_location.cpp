/*
 * Builds per-user paths from the environment on each call, so nothing is cached and a changed
 * variable takes effect at once. An empty path is the failure signal: it starts in homeDirectory()
 * and passes through the directory functions to defaultPreferencesPath(). The file-type check
 * stands apart and answers in words, an empty string meaning no objection.
 */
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
    // A zero result with a null found means the user has no entry. The strings in entry point into
    // buf, so the path must be built before buf goes out of scope.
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

std::filesystem::path defaultStateDirectory() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "velotrax";
    const auto home = homeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "state" / "velotrax";
}

std::filesystem::path defaultPreferencesPath() {
    const auto dir = defaultDataDirectory();
    // Joining onto an empty path would give a bare "prefs.sqlite", relative to the working
    // directory.
    return dir.empty() ? dir : dir / "prefs.sqlite";
}

std::string notARegularFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // This comes before the ec test because status() may set ec for a missing file too, and a file
    // yet to be created must pass. Links are followed, so a dangling one also counts as missing.
    if (st.type() == fs::file_type::not_found) return {};
    if (ec) return "cannot look at it: " + ec.message();
    switch (st.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return "it is a folder, not a regular file";
    case fs::file_type::fifo: return "it is a FIFO, not a regular file";
    case fs::file_type::character: return "it is a character device, not a regular file";
    case fs::file_type::block: return "it is a block device, not a regular file";
    case fs::file_type::socket: return "it is a socket, not a regular file";
    default: return "it is not a regular file";
    }
}

}  // namespace vt
