/*
 * Passes each recorded event to one process-wide listener, or drops it when none is set.
 */
#include "puzzle/recording/GameEventEntry.h"

#include <utility>

namespace telemetry {

namespace {
GameEventEntry::Listener& CurrentListener() {
    // Built on first use, so it exists even when another file's static initialization records an
    // event.
    static GameEventEntry::Listener listener;
    return listener;
}
}  // namespace

void GameEventEntry::RecordEvent(std::shared_ptr<GameEventData> eventData) {
    if (auto& listener = CurrentListener()) listener(eventData);
}

GameEventEntry::Listener GameEventEntry::SetListener(Listener listener) {
    // The previous listener is returned, so a caller can put it back later.
    return std::exchange(CurrentListener(), std::move(listener));
}

}  // namespace telemetry
