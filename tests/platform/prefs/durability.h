#pragma once
// The kill test for the preferences file: a child process writes numbered entries through
// SqlitePreferences and acknowledges each finished write on a pipe; it is killed with SIGKILL
// at a random moment, then every acknowledged write must be in the file, the file must pass
// PRAGMA integrity_check, and the store must reopen it without complaint. Repeated `kills` times
// on one file, each writer going on where the last acknowledged write ended.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vt::testing {

struct DurabilityRun {
    std::filesystem::path file;
    int kills = 5;
    uint32_t seed = 1;
    int maxDelayMicros = 40000;  // a kill comes 0 to this long after the writer starts
};

struct DurabilityReport {
    int kills = 0;
    int64_t acknowledged = 0;
    int killedBeforeFirstWrite = 0;
    std::vector<std::string> problems;  // empty when every check held
};

DurabilityReport runDurability(const DurabilityRun& run);

}  // namespace vt::testing
