/*
 * Keeps the running sections in one function-local list that all the methods share, so list order
 * is start order and a lookup is a linear scan. The loops that update sections dereference entries
 * without a check and rely on the assertion made when a section is added.
 */
#include "puzzle/recording/SectionData.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace telemetry {

std::vector<std::pair<std::string, SectionData::Section>>& SectionData::Sections() {
    static std::vector<std::pair<std::string, Section>> sections;
    return sections;
}

SectionData::Section SectionData::Find(std::string_view specifier) {
    for (const auto& [name, section] : Sections()) {
        // The caller gets its own shared pointer, so a section found here outlives its removal
        // from the list.
        if (name == specifier) return section;
    }
    return nullptr;
}

void SectionData::Add(const std::string& specifier, Section section) {
    WUMPETS_ASSERT(section != nullptr && Find(specifier) == nullptr);
    Sections().emplace_back(specifier, std::move(section));
}

void SectionData::Remove(std::string_view specifier) {
    auto& sections = Sections();
    // Erasing keeps the order of the remaining sections; an unknown specifier changes nothing.
    std::erase_if(sections, [&](const auto& entry) { return entry.first == specifier; });
}

std::vector<std::string> SectionData::Specifiers() {
    std::vector<std::string> names;
    for (const auto& entry : Sections()) names.push_back(entry.first);
    return names;
}

void SectionData::Clear() {
    Sections().clear();
}

void SectionData::AddTime(float seconds) {
    for (auto& entry : Sections()) entry.second->timeTaken += seconds;
}

void SectionData::AddRelevantEvent(const GameEvent& gameEvent) {
    for (auto& entry : Sections()) entry.second->relevantGameEvents.push_back(gameEvent);
}

}  // namespace telemetry
