#pragma once
// Where the game keeps its files by default: $XDG_DATA_HOME/velotrax when that is an absolute
// path (relative values are ignored, as the XDG rules say), else ~/.local/share/velotrax, with
// the home folder taken from $HOME or, failing that, the password database. Empty when no home
// can be found. Nothing is created here.
#include <filesystem>
#include <string>

namespace vt {

std::filesystem::path defaultDataDirectory();
// Where the game's logs go: $XDG_STATE_HOME/velotrax when that is an absolute path, else
// ~/.local/state/velotrax; empty with no home.
std::filesystem::path defaultStateDirectory();
// defaultDataDirectory() / "prefs.sqlite", or empty.
std::filesystem::path defaultPreferencesPath();

// Empty when `path` names a regular file or nothing yet, the only things the game moves, renames
// over or creates; otherwise why not (a folder, a FIFO, a device...). Only stats the path.
std::string notARegularFile(const std::filesystem::path& path);

}  // namespace vt
