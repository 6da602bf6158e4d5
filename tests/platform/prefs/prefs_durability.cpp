// prefs_durability <file> [kills] [seed]: the long kill run on a preferences file.
// Exit status 0 when every acknowledged write survived every kill and the file stayed sound.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "durability.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file> [kills=200] [seed]\n", argv[0]);
        return 2;
    }
    vt::testing::DurabilityRun run;
    run.file = argv[1];
    run.kills = argc > 2 ? std::atoi(argv[2]) : 200;
    run.seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
    if (run.kills <= 0) {
        std::fprintf(stderr, "kills must be a positive number, got \"%s\"\n", argv[2]);
        return 2;
    }
    const auto report = vt::testing::runDurability(run);
    for (const auto& problem : report.problems) std::printf("FAIL %s\n", problem.c_str());
    std::printf("%d kills (%d before the first write), %lld acknowledged writes, seed %u: %s\n", report.kills,
                report.killedBeforeFirstWrite, static_cast<long long>(report.acknowledged), run.seed,
                report.problems.empty() ? "all present, integrity ok" : "FAILED");
    return report.problems.empty() ? 0 : 1;
}
