#pragma once

#include <cstdint>

#include "puzzle/recording/GameEventData.h"

namespace telemetry {

// How a game adds an event of its own: a data class with its fields, filled and handed to the entry.
class EventRecorderExample {
public:
    class ExampleGameEvent : public NamedEventData<"ExampleGameEvent"> {
    public:
        void WriteFields(EventFieldWriter& writer) const override { writer.Write("exampleInt", exampleInt); }
        std::int32_t exampleInt = 0;
    };

    static void RecordExampleGameEvent(std::int32_t exampleInt, bool includeInSections);
};

}  // namespace telemetry
