#include "platform/prefs/preferences_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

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

    // Non-blocking and no symlinks, so a FIFO or link put there meanwhile cannot hang or redirect it.
    fd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        state_ = errno == ELOOP ? State::Refused : State::Unavailable;
        reason_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        state_ = State::Refused;
        reason_ = "it is not a regular file";
    } else if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    } else {
        state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
        reason_ = errno == EWOULDBLOCK ? "another copy of the game is using it" : std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

PreferencesLock::~PreferencesLock() {
    // Closing the only descriptor lets the lock go; the empty file stays for the next game.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace vt
