// A short kill run on the preferences file; scripts/prefs-durability.sh runs the long one.
#include <gtest/gtest.h>

#include <random>

#include "durability.h"
#include "support.h"

namespace vt {
namespace {

TEST(PreferencesDurability, AcknowledgedWritesSurviveSigkill) {
    testing::ScratchFolder folder;
    testing::DurabilityRun run;
    run.file = folder / "prefs.sqlite";
    run.kills = 6;
    run.seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(run.seed));
    const auto report = testing::runDurability(run);
    EXPECT_EQ(report.kills, run.kills);
    EXPECT_GT(report.acknowledged, 0);
    for (const auto& problem : report.problems) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace vt
