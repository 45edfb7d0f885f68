#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/recording/EventRecorder.h"

namespace telemetry {

// The running sections, by specifier, each accumulating its final state in its EndSectionEvent.
// The event manager clears them at initialization, advances their timers every frame and adds
// the events recorded for sections.
class SectionData {
public:
    using Section = std::shared_ptr<EventRecorder::EndSectionEvent>;

    // The running section with this specifier, or null.
    static Section Find(std::string_view specifier);
    // The caller has checked that no section with this specifier runs.
    static void Add(const std::string& specifier, Section section);
    static void Remove(std::string_view specifier);
    // The running specifiers in the order the sections started.
    static std::vector<std::string> Specifiers();
    static void Clear();

    static void AddTime(float seconds);
    static void AddRelevantEvent(const GameEvent& gameEvent);

private:
    static std::vector<std::pair<std::string, Section>>& Sections();
};

}  // namespace telemetry
