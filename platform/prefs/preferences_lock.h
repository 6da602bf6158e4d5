#pragma once
// Keeps a second copy of the game off a preferences file while one plays on it: two writers
// each hold the totals in memory and write them back, so one's coins overwrite the other's.
// The lock is an exclusive flock on "<file>.lock" beside it (SQLite's own locks live on the file
// itself and last a statement, not a session). Held for as long as the object lives; the system
// lets it go however the process ends, so a killed game never leaves its file locked.
#include <filesystem>
#include <string>

namespace vt {

class PreferencesLock {
public:
    enum class State {
        Held,         // this process has the file to itself
        Busy,         // another process holds it
        Refused,      // something that is not a regular file has the lock's name
        NotNeeded,    // nothing can be written there (no place, or a read-only folder)
        Unavailable,  // the lock cannot be taken for another reason; the game goes on without it
    };

    // Takes the lock for `preferencesFile` at once, without waiting; creates its folder.
    explicit PreferencesLock(const std::filesystem::path& preferencesFile);
    ~PreferencesLock();
    PreferencesLock(const PreferencesLock&) = delete;
    PreferencesLock& operator=(const PreferencesLock&) = delete;

    State state() const { return state_; }
    const std::filesystem::path& lockFile() const { return lockFile_; }
    // Why the lock is not held; empty when it is, or when none is needed.
    const std::string& reason() const { return reason_; }

private:
    State state_ = State::NotNeeded;
    std::filesystem::path lockFile_;
    std::string reason_;
    int fd_ = -1;
};

}  // namespace vt
