#pragma once
// Opening a file the game makes and keeps for itself (its log, its lock) safely: no symbolic
// link is followed and no FIFO waited on, and anything but a regular file at the name is left
// alone.
#include <filesystem>
#include <string>

namespace vt {

struct OwnFile {
    int fd = -1;           // open when >= 0; the caller closes it
    bool foreign = false;  // something that is not a regular file has the name (a link, a FIFO...)
    std::string why;       // why it is not open
};

// `flags` are open(2)'s access and creation flags (O_RDWR | O_CREAT, ...); mode 0644.
OwnFile openOwnFile(const std::filesystem::path& path, int flags);

}  // namespace vt
