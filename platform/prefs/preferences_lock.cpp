#include "platform/prefs/preferences_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/own_file.h"
#include "platform/prefs/sqlite_file.h"
#include "platform/prefs/storage_location.h"

namespace vt {

PreferencesLock::PreferencesLock(const std::filesystem::path& preferencesFile) {
    if (preferencesFile.empty()) return;
    lockFile_ = std::filesystem::path(preferencesFile) += ".lock";
    if (std::string why = notARegularFile(lockFile_); !why.empty()) {
        state_ = State::Refused;
        reason_ = why;
        return;
    }
    std::error_code ec;
    if (preferencesFile.has_parent_path()) std::filesystem::create_directories(preferencesFile.parent_path(), ec);
    // No lock file can be made where nothing can be written, and there two games lose nothing.
    if (ec || folderIsReadOnly(preferencesFile)) return;

    // A FIFO or link put there meanwhile can neither hang nor redirect it.
    OwnFile file = openOwnFile(lockFile_, O_RDWR | O_CREAT);
    if (file.fd < 0) {
        state_ = file.foreign ? State::Refused : State::Unavailable;
        reason_ = file.why;
        return;
    }
    fd_ = file.fd;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    const int err = errno;
    state_ = err == EWOULDBLOCK ? State::Busy : State::Unavailable;
    reason_ = err == EWOULDBLOCK ? "another copy of the game is using it" : std::strerror(err);
    ::close(fd_);
    fd_ = -1;
}

PreferencesLock::~PreferencesLock() {
    // Closing the only descriptor lets the lock go; the empty file stays for the next game.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace vt
