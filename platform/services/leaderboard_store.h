#pragma once
// The local player's best scores per leaderboard, with the time each was reported, and the
// progress of achievements, in an SQLite file of their own (or in memory when no file is given).
// Every write is its own transaction and reaches the file before the call returns. A file that is
// not a readable database is moved aside (".damaged", numbered if taken) with an error line, and
// a fresh one takes its place. A file another program holds for longer than the wait (2 s) is
// left as it is: the session's scores are kept in memory, with one warning.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace vt {

struct StoredScore {
    int64_t score = 0;
    int64_t reportedAt = 0;  // seconds since 1970-01-01 UTC
};

class LeaderboardStore {
public:
    // An empty path keeps everything in memory.
    explicit LeaderboardStore(const std::filesystem::path& file = {});
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // Adds a score, then keeps only the best `keep` of that leaderboard (earlier wins a tie).
    bool addScore(const std::string& board, int64_t score, int64_t reportedAt, int keep);
    // Best first, reported at or after `since`.
    std::vector<StoredScore> bestScores(const std::string& board, int limit, int64_t since = INT64_MIN) const;
    // Progress only grows: a lower report leaves the stored percentage.
    bool setProgress(const std::string& achievement, double percent);
    double progress(const std::string& achievement) const;  // 0 when never reported

private:
    enum class Opened { Ok, Damaged, Busy, Failed };
    Opened open(const std::filesystem::path& file);
    Opened check() const;
    bool createSchema();
    void moveAside(const std::filesystem::path& file);

    sqlite3* db_ = nullptr;
};

}  // namespace vt
