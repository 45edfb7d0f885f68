/*
 * Turns a simulation into lines of text, so that two runs can be compared with plain equality and
 * a mismatch can be read directly. WholeState walks the parts in step order and joins the cells
 * and change marks from CommonFields with the Fields overload for the part's kind. DescribeRun
 * resets a sim, steps it and collects what a callable returns each time; given WholeState, it
 * yields the history of a run.
 */
#pragma once

// Every field of every part of a simulation, read through the parts' own accessors (not through the
// packed records the rewind keeps), so two worlds can be compared whole.

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/sim/WumpetControllerForLevel.h"

namespace simfixture {

using Assets::Scripts::WumpetLogic::LogicalStateManager;
using Assets::Scripts::WumpetLogic::StepThing;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;

// T is deduced from the part's base class, so one template serves the four kinds. A part at 0,1
// heading for 0,2 with a pending change while running gives "0,1 next 0,2 change running".
template <class T>
std::string CommonFields(const LogicalStateManager<T>& part) {
    return std::to_string(part.X()) + "," + std::to_string(part.Y()) + " next " +
           std::to_string(part.NextX()) + "," + std::to_string(part.NextY()) +
           (part.HasChange() ? " change" : "") + (part.Running() ? " running" : "") +
           (part.NextStatus() == part.Status() ? "" : " next-differs");
}

// Each flag has a fixed place and leaves a dash when off: state 0, happy and liking only fire
// gives "0h-f--". The program is not included; WholeState marks it separately.
inline std::string Fields(const Assets::Scripts::WumpetCommon::ThingTypes::WumpetState& s) {
    return std::to_string(static_cast<int>(s.State)) + (s.IsHappy ? "h" : "-") +
           (s.LikesTheLost ? "l" : "-") + (s.LikesFire ? "f" : "-") + (s.LikesWater ? "w" : "-") +
           (s.LikesRocks ? "r" : "-");
}
inline std::string Fields(const Assets::Scripts::WumpetCommon::ThingTypes::GroundState& s) {
    // The sides come in the order north, east, west, south, so type 2 blocked to the east and
    // south reads "2-e-s".
    return std::to_string(static_cast<int>(s.Type)) + (s.NorthBlocked ? "n" : "-") +
           (s.EastBlocked ? "e" : "-") + (s.WestBlocked ? "w" : "-") + (s.SouthBlocked ? "s" : "-");
}
inline std::string Fields(const Assets::Scripts::WumpetCommon::ThingTypes::RockState& s) {
    return std::to_string(static_cast<int>(s.Status));
}
inline std::string Fields(const Assets::Scripts::WumpetCommon::ThingTypes::TheLostState& s) {
    // The slash keeps the two numbers apart: 1 and 12 would otherwise read the same as 11 and 2.
    return std::to_string(static_cast<int>(s.State)) + "/" +
           std::to_string(static_cast<int>(s.MethodOfDeath));
}

// One line per part in step order: cells, state fields, pending change, running, and a soul's look
// direction.
inline std::vector<std::string> WholeState(const WumpetControllerForLevel& sim) {
    std::vector<std::string> lines;
    for (const StepThing& thing : sim.StepOrder()) {
        switch (thing.kind) {
            case Assets::Scripts::WumpetLogic::LogicalTypes::Wumpet:
                // The steps of the program are not written out; the mark only tells whether it
                // still equals the one the Wumpet started with.
                lines.push_back("W " + CommonFields(*thing.wumpet) + " " + Fields(thing.wumpet->Status()) +
                                (thing.wumpet->Status().Program == thing.wumpet->InitialStatus().Program
                                     ? ""
                                     : " other-program"));
                break;
            case Assets::Scripts::WumpetLogic::LogicalTypes::Ground:
                lines.push_back("G " + CommonFields(*thing.ground) + " " + Fields(thing.ground->Status()));
                break;
            case Assets::Scripts::WumpetLogic::LogicalTypes::Rock:
                lines.push_back("R " + CommonFields(*thing.rock) + " " + Fields(thing.rock->Status()));
                break;
            case Assets::Scripts::WumpetLogic::LogicalTypes::TheLost:
                // The look direction settles ties between equally near lights, so souls alike in
                // cell and state may still walk differently next.
                lines.push_back("L " + CommonFields(*thing.theLost) + " " + Fields(thing.theLost->Status()) +
                                " looks " + std::to_string(thing.theLost->LastWalkDirection()));
                break;
        }
    }
    return lines;
}

// What `describe` says of the world after a reset and after each of `steps` steps.
template <class Describe>
auto DescribeRun(WumpetControllerForLevel& sim, size_t steps, Describe describe) {
    // Starting from a reset makes the result independent of what the sim did before.
    sim.Reset();
    // Holds steps + 1 entries, where entry i is the world after i steps. The describe call inside
    // decltype is not evaluated; only the one in the braces runs.
    std::vector<decltype(describe(sim))> states{describe(sim)};
    for (size_t i = 0; i < steps; ++i) {
        sim.DoStep();
        states.push_back(describe(sim));
    }
    return states;
}

}  // namespace simfixture
