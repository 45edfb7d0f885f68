#pragma once

#include <cstdint>

#include "puzzle/types/PositionedThing.h"
#include "puzzle/types/StateRecords.h"

namespace Assets::Scripts::WumpetCommon {

// A logical thing as its counterpart, the program editor and the likes menu see it.
template <class StateType>
class IWumpetWorldThing : public virtual IPositionedThing {
public:
    // The current state record; valid while the thing lives.
    virtual const StateType& Status() const = 0;
    // Before a run this sets the starting state; during a run only the next one.
    virtual void SetState(int32_t x, int32_t y, const StateType& status) = 0;
};

// The on-screen counterpart of a logical thing. Calls return at once; animations play out later.
template <class StateType>
class IGameWorldThing {
public:
    virtual ~IGameWorldThing() = default;
    // Show the logical thing's current cell and state at once, cancelling any animation.
    virtual void InstantChange() = 0;
    // Animate toward the given cell and state; the logical thing still answers the state before the step.
    virtual void TransitionChange(int32_t targetX, int32_t targetY, const StateType& targetStatus) = 0;
    // Show the logical thing's current cell and state after the run was moved to another of its steps;
    // `stepBack` when it went back by one step, which a view may animate. By default as after a reset.
    virtual void RewindChange(bool stepBack) {
        (void)stepBack;
        InstantChange();
    }
};

// Makes (or finds) the counterpart of a logical thing and links the two. A null answer means no
// counterpart: the simulation then skips every counterpart call for that thing. The conjuror keeps
// what it answers alive for as long as the simulation lives.
class IGameWorldConjuror {
public:
    virtual ~IGameWorldConjuror() = default;
    virtual IGameWorldThing<ThingTypes::RockState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::RockState>& rock) = 0;
    virtual IGameWorldThing<ThingTypes::WumpetState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::WumpetState>& wumpet) = 0;
    virtual IGameWorldThing<ThingTypes::TheLostState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::TheLostState>& theLost) = 0;
    virtual IGameWorldThing<ThingTypes::GroundState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::GroundState>& ground) = 0;
};

// Answers no counterparts: enough to run the simulation without any world view.
class NoCounterpartConjuror final : public IGameWorldConjuror {
public:
    IGameWorldThing<ThingTypes::RockState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::RockState>&) override {
        return nullptr;
    }
    IGameWorldThing<ThingTypes::WumpetState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::WumpetState>&) override {
        return nullptr;
    }
    IGameWorldThing<ThingTypes::TheLostState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::TheLostState>&) override {
        return nullptr;
    }
    IGameWorldThing<ThingTypes::GroundState>* ConjureCounterpart(
        IWumpetWorldThing<ThingTypes::GroundState>&) override {
        return nullptr;
    }
};

}  // namespace Assets::Scripts::WumpetCommon
