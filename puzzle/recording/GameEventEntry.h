#pragma once

#include <functional>
#include <memory>

#include "puzzle/recording/GameEventData.h"

namespace telemetry {

// The game's one recording entry. In this game an event handed here is dropped: nothing is stored
// or posted. A listener (tests, a debugging view) may watch what passes; none is installed by default.
class GameEventEntry {
public:
    using Listener = std::function<void(const std::shared_ptr<GameEventData>&)>;

    static void RecordEvent(std::shared_ptr<GameEventData> eventData);
    // Installs a listener and returns the previous one; an empty listener removes it.
    static Listener SetListener(Listener listener);
};

}  // namespace telemetry
