#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"
#include "WholeState.h"
#include "engine/core/Log.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

namespace {

using namespace simfixture;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;

// A busy level where Wumpets carry, drop, possess, lead and collide, and souls walk to lights.
level::LevelData BusyLevel() {
    return MakeLevel(kBusyRows, {{2, 3, 0}, {3, 4, 3}},
                     {{0, 0, "N N dW W W S S"},
                      {2, 0, "W W dW E", {"2,3:xNS"}},
                      {2, 5, "E E E S dE"},
                      {4, 0, "W W W S W dW E"}});
}

std::vector<std::string> Replay(WumpetControllerForLevel& sim, size_t steps) {
    return DescribeRun(sim, steps, [](const WumpetControllerForLevel& world) { return Snapshot(world); });
}

TEST(Determinism, ReplayingALevelGivesTheSameStatesStepByStep) {
    engine::ScopedLogCapture quiet;
    const level::LevelData data = BusyLevel();
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    const auto first = Replay(sim, 24);
    const auto again = Replay(sim, 24);
    WumpetControllerForLevel other(&data, &conjuror);
    const auto fresh = Replay(other, 24);
    ASSERT_EQ(first.size(), again.size());
    for (size_t step = 0; step < first.size(); ++step) {
        EXPECT_EQ(first[step], again[step]) << "replay differs after step " << step;
        EXPECT_EQ(first[step], fresh[step]) << "a second simulation differs after step " << step;
    }
    // The level is busy enough for the comparison to mean something.
    EXPECT_NE(first.front(), first.back());
}

}  // namespace
