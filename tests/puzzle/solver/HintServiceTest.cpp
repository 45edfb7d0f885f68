/*
 * Checks the hint service from its caller's side: Request puts a question, Poll fetches the answer
 * in a later frame, and Cancel withdraws the question. Two tests ask about the same untouched
 * level, once to the end and once cancelled midway. The last compares keys alone and needs no
 * service.
 */
#include "puzzle/solver/HintService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "tests/puzzle/solver/LevelFixture.h"

namespace {

using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using solver::DrawnWumpet;
using solver::Hint;
using solver::HintService;

// The Lead fixture: the Wumpet starts at 0,2.
std::vector<DrawnWumpet> Untouched() {
    // An undrawn program is not empty: it holds one Terminal step on the start cell.
    return {{0, 2, {MakeStep(ProgramStepType::Terminal, 0, 2, ProgramDirection::DontMove)}}};
}

// Polls as the game does once per frame; gives up after a long while so a fault cannot hang the suite.
std::optional<Hint> AwaitAnswer(HintService& service) {
    // 3000 rounds of 10 ms allow at least 30 seconds.
    for (int frame = 0; frame < 3000; ++frame) {
        if (std::optional<Hint> hint = service.Poll()) return hint;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(HintService, AnswersOffTheCallersThreadAndAgainAtOnceFromItsCache) {
    HintService service(solvertest::Level({". . P", "L . .", "W . ."}), {});
    service.Request(Untouched(), 0);
    EXPECT_TRUE(service.Waiting());
    const std::optional<Hint> first = AwaitAnswer(service);
    // ASSERT ends the test here if no answer came, before first is dereferenced below.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->outcome, Hint::Outcome::Found);
    EXPECT_FALSE(service.Waiting());
    EXPECT_FALSE(service.Poll()) << "an answer is handed over once";

    service.Request(Untouched(), 0);
    // A single Poll without waiting, so an answer that needed a new search would most likely come
    // too late.
    const std::optional<Hint> again = service.Poll();
    ASSERT_TRUE(again) << "a known answer is ready at the next poll";
    EXPECT_EQ(again->nextCells, first->nextCells);
}

TEST(HintService, AnEditDropsTheQuestionAndItsAnswer) {
    HintService service(solvertest::Level({". . P", "L . .", "W . ."}), {});
    service.Request(Untouched(), 0);
    service.Cancel();
    EXPECT_FALSE(service.Waiting());
    // Whatever the dropped search was doing, it hands nothing over.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(service.Poll());

    // The same question again, to show that cancelling does not keep it from being answered later.
    service.Request(Untouched(), 0);
    ASSERT_TRUE(AwaitAnswer(service));
}

TEST(HintService, TheKeyIsTheProgramNotTheOrderOfItsSteps) {
    auto step = [](int32_t x, int32_t y, ProgramDirection direction) {
        return MakeStep(ProgramStepType::Direction, x, y, direction);
    };
    DrawnWumpet drawn{
        0, 2, {step(0, 2, ProgramDirection::MoveNorth), step(1, 2, ProgramDirection::MoveEast)}};
    DrawnWumpet reordered{0, 2, {drawn.steps[1], drawn.steps[0]}};
    EXPECT_EQ(HintService::KeyOf({drawn}, 0), HintService::KeyOf({reordered}, 0));
    DrawnWumpet other = drawn;
    // Only the direction of the second step differs, east against west.
    other.steps = {step(0, 2, ProgramDirection::MoveNorth), step(1, 2, ProgramDirection::MoveWest)};
    EXPECT_NE(HintService::KeyOf({drawn}, 0), HintService::KeyOf({other}, 0));
    // Back to the original steps, so the flag is the only difference; this relies on likesFire
    // being true by default.
    other = drawn;
    other.likesFire = false;
    EXPECT_NE(HintService::KeyOf({drawn}, 0), HintService::KeyOf({other}, 0));
}

}  // namespace
