/*
 * Shows the steps for a custom event: create the data object, fill its field and section flag, and
 * hand it to GameEventEntry.
 */
#include "puzzle/recording/EventRecorderExample.h"

#include <memory>
#include <utility>

#include "puzzle/recording/GameEventEntry.h"

namespace telemetry {

void EventRecorderExample::RecordExampleGameEvent(std::int32_t exampleInt, bool includeInSections) {
    auto data = std::make_shared<ExampleGameEvent>();
    data->exampleInt = exampleInt;
    data->includeInSections = includeInSections;
    GameEventEntry::RecordEvent(std::move(data));
}

}  // namespace telemetry
