/*
 * Lets a test read what the simulation tells its counterparts as lines of text. The conjuror
 * creates a recording thing for each part it is asked about, keeps it alive, and gives it a
 * reference to its own public log, so all of them write to one list in call order. The conjuror
 * must therefore outlive the controller's use of those things, and stay in place once it has made
 * one.
 */
#pragma once

// A conjuror whose counterparts write every call into one shared log, with what the logical thing
// answered at the time of the call.

#include <memory>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "puzzle/types/WorldInterfaces.h"

namespace simfixture {

using Assets::Scripts::WumpetCommon::IGameWorldConjuror;
using Assets::Scripts::WumpetCommon::IGameWorldThing;
using Assets::Scripts::WumpetCommon::IWumpetWorldThing;

// These overloads let the one template below print four different state types. They are declared
// ahead of it so that name lookup finds them there.
inline std::string StateText(const WumpetState& s) {
    return ToString(s.State);
}
inline std::string StateText(const GroundState& s) {
    return ToString(s.Type);
}
inline std::string StateText(const RockState& s) {
    return ToString(s.Status);
}
inline std::string StateText(const TheLostState& s) {
    return ToString(s.State);
}

template <class T>
class RecordingThing final : public IGameWorldThing<T> {
public:
    RecordingThing(std::string name, IWumpetWorldThing<T>& logical, std::vector<std::string>& log)
        : _name(std::move(name)), _logical(logical), _log(log) {}

    void InstantChange() override {
        _log.push_back(_name + " instant " + Cell(_logical.X(), _logical.Y()) + " " +
                       StateText(_logical.Status()));
    }
    // Also records where the logical thing still is, to show it answers the state before the step.
    void TransitionChange(int32_t targetX, int32_t targetY, const T& targetStatus) override {
        _log.push_back(_name + " transition " + Cell(targetX, targetY) + " " + StateText(targetStatus) +
                       " from " + Cell(_logical.X(), _logical.Y()));
    }

private:
    static std::string Cell(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
    std::string _name;
    IWumpetWorldThing<T>& _logical;
    std::vector<std::string>& _log;
};

class RecordingConjuror final : public IGameWorldConjuror {
public:
    std::vector<std::string> log;

    IGameWorldThing<RockState>* ConjureCounterpart(IWumpetWorldThing<RockState>& rock) override {
        return Make("R", rock);
    }
    IGameWorldThing<WumpetState>* ConjureCounterpart(IWumpetWorldThing<WumpetState>& wumpet) override {
        return Make("W", wumpet);
    }
    IGameWorldThing<TheLostState>* ConjureCounterpart(IWumpetWorldThing<TheLostState>& theLost) override {
        return Make("L", theLost);
    }
    IGameWorldThing<GroundState>* ConjureCounterpart(IWumpetWorldThing<GroundState>& ground) override {
        return Make("G", ground);
    }

    // The lines that start with the given part name ("W0,0 ").
    std::vector<std::string> LinesOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            // The added space keeps W0,1 from matching W0,10, and rfind from position 0 can match
            // only at the start of the line.
            if (line.rfind(name + " ", 0) == 0) out.push_back(line);
        }
        return out;
    }

private:
    template <class T>
    IGameWorldThing<T>* Make(const char* kind, IWumpetWorldThing<T>& logical) {
        // The name is fixed from the cell the part holds at creation, so a Wumpet made at 0,0
        // stays W0,0 after it has moved.
        const std::string name = kind + std::to_string(logical.X()) + "," + std::to_string(logical.Y());
        auto thing = std::make_unique<RecordingThing<T>>(name, logical, log);
        // Taken before the move below, which leaves the unique_ptr null.
        IGameWorldThing<T>* raw = thing.get();
        _owned.push_back(std::move(thing));
        return raw;
    }
    // Holds things of different T in one list. A shared_ptr to void built from the typed
    // unique_ptr keeps its deleter, so the right destructor still runs.
    std::vector<std::shared_ptr<void>> _owned;
};

}  // namespace simfixture
