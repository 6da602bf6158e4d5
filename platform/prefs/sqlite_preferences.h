#pragma once
// The preferences store kept in a SQLite file (default: defaultPreferencesPath()). Every write is
// one statement, synced to disk before it returns; reads come from memory.
//
// Start-up never fails. A file that is not a usable preferences file (not a database, another
// schema, fails quick_check, cannot be opened) is renamed to "<name>.damaged-YYYYMMDD-HHMMSS"
// (local time; "-2", "-3"... if taken) together with its -wal/-shm/-journal companions, one
// error line names both paths, and a fresh file starts from defaults. The damaged file is never
// overwritten or deleted. A good file that cannot be written (read-only itself, or in a read-only
// folder) is loaded, and one warning says that changes stay in memory this session. When no file
// can be used at all (no folder, a missing file in a read-only folder, the file busy), an error
// line says so and the store keeps values in memory for this session; a refused write is logged
// and kept in memory. Something that is not a regular
// file, or a file the player may not read, is never moved or replaced: the store stays in memory
// and problem() says why.
//
// Opened ReadOnly, the store only reads: nothing is created, recovered or moved, and a file it
// cannot load leaves it empty with problem() set. Writes then stay in memory.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/preferences_store.h"
#include "platform/prefs/storage_location.h"

namespace vt {

class SqliteFile;

// Empty when `path` may hold the preferences file (a regular file the player can read, or
// nothing yet); otherwise why not. Changes nothing.
std::string preferencesFileProblem(const std::filesystem::path& path);

class SqlitePreferences final : public PreferencesStore {
public:
    enum class Access { ReadWrite, ReadOnly };
    explicit SqlitePreferences(std::filesystem::path path = defaultPreferencesPath(),
                               Access access = Access::ReadWrite);
    ~SqlitePreferences() override;

    const std::filesystem::path& path() const { return path_; }
    // True while writes reach the file.
    bool persistent() const { return file_ != nullptr; }
    // Where a damaged file was moved at start-up; empty if none was.
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }
    // Why the file was not used (it is unreadable or no regular file; read-only: anything); empty
    // when it was, or when the store fell back to memory for a passing reason such as a busy file.
    const std::string& problem() const { return problem_; }

protected:
    void persistValue(std::string_view key, const PreferenceValue& value) override;
    void persistErase(std::string_view key) override;
    void persistEraseAll() override;

private:
    void start();
    void reportWriteFailure(std::string_view action, const std::string& error) const;

    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    Access access_;
    std::string problem_;
    std::unique_ptr<SqliteFile> file_;
};

}  // namespace vt
