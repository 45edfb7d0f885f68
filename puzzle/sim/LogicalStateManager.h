#pragma once

#include <cstdint>

#include "puzzle/sim/LogicalPart.h"
#include "puzzle/types/WorldInterfaces.h"

namespace Assets::Scripts::WumpetLogic {

// The state discipline every part shares: a starting, a current and a next cell and state.
template <class T>
class LogicalStateManager : public WumpetCommon::IWumpetWorldThing<T>, public ILogicalPart {
public:
    const T& Status() const override { return _statusCurrent; }
    // Before a run: the starting state; during a run: only the next one.
    void SetState(int32_t x, int32_t y, const T& status) override {
        if (_running)
            SetNextState(x, y, status);
        else
            SetInitialState(x, y, status);
    }
    int32_t X() const override { return _xCurrent; }
    int32_t Y() const override { return _yCurrent; }
    // Copies even when nothing changed. That is harmless because next equals current after every
    // Reset and LockItIn, so a part nobody touched stays as it is. _running stays set until Reset.
    void LockItIn() override {
        _xCurrent = _xNext;
        _yCurrent = _yNext;
        _statusCurrent = _statusNext;
        _hasChange = false;
    }

    const T& NextStatus() const { return _statusNext; }
    int32_t NextX() const { return _xNext; }
    int32_t NextY() const { return _yNext; }
    const T& InitialStatus() const { return _statusInitial; }
    int32_t InitialX() const { return _xInitial; }
    int32_t InitialY() const { return _yInitial; }
    bool HasChange() const { return _hasChange; }
    bool Running() const { return _running; }

    void SetInitialState(int32_t x, int32_t y, const T& status) {
        _xInitial = x;
        _yInitial = y;
        _statusInitial = status;
        Reset();
    }
    void SetNextState(int32_t x, int32_t y, const T& status) {
        _xNext = x;
        _yNext = y;
        _statusNext = status;
        _hasChange = true;
    }
    // Between steps the next cell and state are the current ones and nothing is pending.
    void RestoreBetweenSteps(int32_t x, int32_t y, const T& status, bool running) {
        _xCurrent = _xNext = x;
        _yCurrent = _yNext = y;
        _statusCurrent = status;
        _statusNext = status;
        _running = running;
        _hasChange = false;
    }
    void Reset() { RestoreBetweenSteps(_xInitial, _yInitial, _statusInitial, false); }

protected:
    bool _running = false;
    bool _hasChange = false;
    int32_t _xInitial = 0;
    int32_t _yInitial = 0;
    T _statusInitial{};
    int32_t _xCurrent = 0;
    int32_t _yCurrent = 0;
    T _statusCurrent{};
    int32_t _xNext = 0;
    int32_t _yNext = 0;
    T _statusNext{};
};

}  // namespace Assets::Scripts::WumpetLogic
