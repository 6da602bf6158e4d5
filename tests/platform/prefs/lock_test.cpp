// The lock that keeps a second game off one preferences file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/preferences_lock.h"
#include "support.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using State = PreferencesLock::State;

TEST(PreferencesLock, OneHolderAtATimeAndTheSystemLetsGoOfAKilledOne) {
    ScratchFolder folder;
    // The folder \"sub\" does not exist yet; taking the lock has to create it.
    const fs::path file = folder / "sub" / "prefs.sqlite";
    {
        PreferencesLock first(file);
        EXPECT_EQ(first.state(), State::Held) << first.reason();
        EXPECT_TRUE(fs::is_regular_file(folder / "sub" / "prefs.sqlite.lock"));
        // Both objects live in one process, so the lock has to conflict there as well, which
        // per-process fcntl record locks would not do.
        PreferencesLock second(file);
        EXPECT_EQ(second.state(), State::Busy);
        EXPECT_FALSE(second.reason().empty());
    }
    // The temporary lets go again at the end of this statement, leaving the lock free for the
    // child below.
    EXPECT_EQ(PreferencesLock(file).state(), State::Held) << "let go when its holder ends";

    // The pipe is a handshake: the child sends one byte after trying for the lock, and the parent
    // waits for it. Without that, the parent could test the lock before the child holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Taken in the child after the fork, so the parent has no share in the lock and the
        // child's death alone must free it.
        PreferencesLock held(file);
        const char state = held.state() == State::Held ? 'y' : 'n';
        if (::write(ready[1], &state, 1) != 1) _exit(1);
        ::pause();
        _exit(0);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'y');
    EXPECT_EQ(PreferencesLock(file).state(), State::Busy);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been waited for by now, so the system has closed its files and released the
    // lock; no destructor ran in it.
    EXPECT_EQ(PreferencesLock(file).state(), State::Held) << "a killed game leaves nothing locked";
}

TEST(PreferencesLock, WhatIsNotARegularFileAtItsNameIsRefusedAndLeftAlone) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    ASSERT_EQ(::mkfifo((folder / "prefs.sqlite.lock").c_str(), 0600), 0);
    // A FIFO can block whoever opens it, so besides the refusal this shows that the constructor
    // returns at all.
    PreferencesLock fifo(file);
    EXPECT_EQ(fifo.state(), State::Refused);
    EXPECT_NE(fifo.reason().find("FIFO"), std::string::npos) << fifo.reason();
    EXPECT_TRUE(fs::is_fifo(folder / "prefs.sqlite.lock"));

    const fs::path other = folder / "other.sqlite";
    testing::writeBytes(folder / "elsewhere", "not the game's");
    // The link leads to a real file, so following it would succeed and lock or alter something
    // that is not the game's. The bytes are compared afterwards to show it was not touched.
    fs::create_symlink(folder / "elsewhere", folder / "other.sqlite.lock");
    EXPECT_EQ(PreferencesLock(other).state(), State::Refused);
    EXPECT_EQ(testing::readBytes(folder / "elsewhere"), "not the game's");
}

// Where nothing can be written, two games cannot lose each other's changes: no lock is needed.
TEST(PreferencesLock, AReadOnlyFolderNeedsNone) {
    testing::withoutRoot([](const fs::path& folder) {
        // Read and search permission without write: the lock file cannot be created. Root would
        // pass this check regardless, hence withoutRoot.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(PreferencesLock(folder / "prefs.sqlite").state(), State::NotNeeded);
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_TRUE(testing::namesIn(folder).empty());
    });
    // With no path there is no file to share, so this counts as not needed and not as refused.
    EXPECT_EQ(PreferencesLock(fs::path()).state(), State::NotNeeded);
}

}  // namespace
}  // namespace vt
