#pragma once
// Where the game keeps its files by default: $XDG_DATA_HOME/velotrax when that is an absolute
// path (relative values are ignored, as the XDG rules say), else ~/.local/share/velotrax, with
// the home folder taken from $HOME or, failing that, the password database. Empty when no home
// can be found. Nothing is created here.
#include <filesystem>

namespace vt {

std::filesystem::path defaultDataDirectory();
// defaultDataDirectory() / "prefs.sqlite", or empty.
std::filesystem::path defaultPreferencesPath();

}  // namespace vt
