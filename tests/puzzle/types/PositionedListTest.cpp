/*
 * Pins down how a list of things filed by cell behaves: lookup, refusal of duplicates, reuse of
 * freed slots and removal during a loop. Program steps serve as the things. The order of
 * enumeration is checked as strictly as the contents, so a change to the storage that reorders
 * things fails here.
 */
#include "puzzle/types/PositionedList.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/types/ProgramPathStep.h"

namespace {

using Assets::Scripts::WumpetCommon::Collections::PositionedList;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

// Only the cell matters to these tests, so the kind and direction are the same for each step.
ProgramPathStepPtr At(int32_t x, int32_t y) {
    return MakeStep(ProgramStepType::Direction, x, y, ProgramDirection::DontMove);
}

std::vector<std::string> Cells(const PositionedList<ProgramPathStep>& list) {
    std::vector<std::string> out;
    for (const ProgramPathStep& step : list)
        out.push_back(std::to_string(step.X()) + "," + std::to_string(step.Y()));
    return out;
}

TEST(PositionedList, LooksUpByCellAndByTwoElementArraysOnly) {
    PositionedList<ProgramPathStep> list;
    auto step = At(1, -1);
    ASSERT_TRUE(list.Add(step));
    EXPECT_EQ(list.GetThing(1, -1), step.get());
    EXPECT_EQ(list.GetShared(1, -1), step);
    EXPECT_EQ(list.GetThing(-1, 1), nullptr);
    const std::vector<int32_t> two{1, -1}, one{1}, three{1, -1, 0}, none{};
    EXPECT_EQ(list.GetThing(two), step.get());
    EXPECT_EQ(list.GetThing(one), nullptr);
    EXPECT_EQ(list.GetThing(three), nullptr);
    EXPECT_EQ(list.GetThing(none), nullptr);
    // A dash joins the two numbers, and the second dash is the minus sign of -1.
    EXPECT_EQ(PositionedList<ProgramPathStep>::KeyText(1, -1), "1--1");
}

TEST(PositionedList, RefusesASecondThingForACellAndIgnoresAbsentOnes) {
    PositionedList<ProgramPathStep> list;
    auto first = At(2, 3);
    ASSERT_TRUE(list.Add(first));
    EXPECT_FALSE(list.Add(At(2, 3)));
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(list.GetThing(2, 3), first.get());
    EXPECT_EQ(list.Count(), 1u);
    list.RemoveThing(5, 5);
    EXPECT_EQ(list.Count(), 1u);
    list.RemoveThing(2, 3);
    EXPECT_FALSE(list.Contains(2, 3));
    EXPECT_TRUE(list.Empty());
}

// Enumeration follows slots, not the order of adding. 5,5 takes the middle slot that 0,1 left.
// After 0,0 and then 0,2 are removed, 6,6 takes the third slot, freed last, 7,7 the first, and 8,8
// a new one at the end.
TEST(PositionedList, ANewThingTakesTheMostRecentlyFreedSlot) {
    PositionedList<ProgramPathStep> list;
    for (auto cell : {At(0, 0), At(0, 1), At(0, 2)}) list.Add(cell);
    list.RemoveThing(0, 1);
    list.Add(At(5, 5));
    EXPECT_EQ(Cells(list), (std::vector<std::string>{"0,0", "5,5", "0,2"}));
    list.RemoveThing(0, 0);
    list.RemoveThing(0, 2);
    list.Add(At(6, 6));
    EXPECT_EQ(Cells(list), (std::vector<std::string>{"5,5", "6,6"}));
    list.Add(At(7, 7));
    list.Add(At(8, 8));
    EXPECT_EQ(Cells(list), (std::vector<std::string>{"7,7", "5,5", "6,6", "8,8"}));
}

TEST(PositionedList, KeepsAThingFiledWhereItWasAddedWhenItMovesLater) {
    PositionedList<ProgramPathStep> list;
    auto step = At(1, 1);
    list.Add(step);
    // Changes the step behind the list's back; the list goes on using the cell given at Add.
    step->SX = 4;
    // Growing the index over new cells must not refile the moved thing.
    for (int32_t y = 0; y < 40; ++y) list.Add(At(20, y));
    EXPECT_EQ(list.GetThing(1, 1), step.get());
    EXPECT_EQ(list.GetThing(4, 1), nullptr);
    list.RemoveThing(1, 1);
    EXPECT_EQ(list.Count(), 40u);
}

TEST(PositionedList, CellsFarApartAndAtTheIntegerLimits) {
    PositionedList<ProgramPathStep> list;
    const int32_t cells[][2] = {
        {0, 0}, {1000000, -1000000}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {-3, 7}};
    for (const auto& c : cells) ASSERT_TRUE(list.Add(At(c[0], c[1])));
    for (const auto& c : cells) EXPECT_TRUE(list.Contains(c[0], c[1])) << c[0] << "," << c[1];
    // Both numbers occur in cells that were added, but not as this pair, so a match on one
    // coordinate is not enough.
    EXPECT_FALSE(list.Contains(INT32_MIN, INT32_MIN));
    EXPECT_FALSE(list.Add(At(-3, 7)));
    list.RemoveThing(INT32_MIN, INT32_MAX);
    EXPECT_FALSE(list.Contains(INT32_MIN, INT32_MAX));
    EXPECT_EQ(Cells(list).size(), 4u);
}

TEST(PositionedList, RemovingWhileEnumeratingIsSafe) {
    PositionedList<ProgramPathStep> list;
    for (int32_t y = 0; y < 5; ++y) list.Add(At(0, y));
    std::vector<int32_t> seen;
    for (const ProgramPathStep& step : list) {
        seen.push_back(step.Y());
        // Removes a thing the loop has not reached yet: 3 must be skipped, while 4 behind it is
        // still visited.
        if (step.Y() == 1) list.RemoveThing(0, 3);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 4}));
}

}  // namespace
