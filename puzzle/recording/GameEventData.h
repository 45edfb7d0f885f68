#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/types/ProgramPathStep.h"

namespace telemetry {

class AdditionalInfo;
// A section's additional data is shared by reference: the map given at a section's start is the
// map the running section keeps, so later entries by the caller show up in the section.
using AdditionalInfoRef = std::shared_ptr<AdditionalInfo>;
// A route is the Wumpet's own step list, kept by reference.
using RouteRef = std::shared_ptr<Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList>;

// Receives the JSON-written fields of an event's data, in field order. The writer of the library's
// JSON implements it; fields that are never written (includeInSections, relevantGameEvents) are not
// handed over.
class EventFieldWriter {
public:
    virtual ~EventFieldWriter() = default;
    virtual void Write(std::string_view name, bool value) = 0;
    virtual void Write(std::string_view name, std::int32_t value) = 0;
    virtual void Write(std::string_view name, float value) = 0;
    virtual void Write(std::string_view name, const std::string& value) = 0;
    virtual void Write(std::string_view name, const std::vector<std::int32_t>& value) = 0;
    virtual void Write(std::string_view name, const AdditionalInfoRef& value) = 0;
    virtual void Write(std::string_view name, const RouteRef& value) = 0;
};

class GameEventData {
public:
    virtual ~GameEventData() = default;
    // The event type of the envelope: the data class's own name.
    virtual std::string_view EventType() const = 0;
    virtual void WriteFields(EventFieldWriter&) const {}

    // Recorded through the complete path, the event is also added to every running section.
    bool includeInSections = false;
};

// The envelope of one recorded event, fields in JSON order.
struct GameEvent {
    std::string gameId;
    std::string gameVersion;
    std::string eventType;
    std::string timestamp;
    bool isDebug = false;
    std::shared_ptr<GameEventData> eventData;
};

using GameEventList = std::vector<GameEvent>;

// Compile-time text naming an event-data class.
template <std::size_t N>
struct EventName {
    constexpr EventName(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr std::string_view View() const { return {value, N - 1}; }
    char value[N];
};

template <EventName Name>
class NamedEventData : public GameEventData {
public:
    std::string_view EventType() const override { return Name.View(); }
};

}  // namespace telemetry
