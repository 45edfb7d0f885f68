/*
 * Builds one data object per gameplay event and passes it to GameEventEntry, and runs named
 * sections between a start and an end. A section exists as a single EndSectionEvent, created at
 * its start, kept in SectionData under its specifier and filled in until its end removes it.
 * Completed and aborted ends both go through RecordSectionEnd, which needs an earlier
 * RecordSectionStart with the same specifier. Misuse of sections is logged rather than thrown.
 */
#include "puzzle/recording/EventRecorder.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "puzzle/recording/GameEventEntry.h"
#include "puzzle/recording/RecordingLog.h"
#include "puzzle/recording/SectionData.h"

namespace telemetry {

namespace {

// Data must be default-constructible and carry includeInSections. Each call makes a fresh object,
// so a listener may keep the pointer without a later event overwriting it.
template <typename Data>
std::shared_ptr<Data> NewData(bool includeInSections) {
    auto data = std::make_shared<Data>();
    data->includeInSections = includeInSections;
    return data;
}

template <typename Data>
void RecordEmpty(bool includeInSections) {
    GameEventEntry::RecordEvent(NewData<Data>(includeInSections));
}

// Serves the kinds whose only field is coords. The vector is moved on into the data object, so a
// caller that passes a temporary pays for no copy.
template <typename Data>
void RecordCoords(EventRecorder::Coords coords, bool includeInSections) {
    auto data = NewData<Data>(includeInSections);
    data->coords = std::move(coords);
    GameEventEntry::RecordEvent(std::move(data));
}

// Works for a data class with levelNumber and levelName, which LevelLoaded and LevelCompleted get
// from LevelEvent.
template <typename Data>
void RecordLevel(std::int32_t levelNumber, std::string levelName, bool includeInSections) {
    auto data = NewData<Data>(includeInSections);
    data->levelNumber = levelNumber;
    data->levelName = std::move(levelName);
    GameEventEntry::RecordEvent(std::move(data));
}

std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    // Gives the shortest text that reads back as the same float: 0.5f becomes "0.5", where
    // std::to_string would give "0.500000".
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// newValue is the refused value and existingValue the one that stays. Both have the same type, so
// swapped arguments would still compile and give a misleading message.
std::string DuplicateKeyError(const std::string& specifier, const std::string& key, const InfoValue& newValue,
                              const InfoValue& existingValue) {
    return "Error adding additional data point to Section [" + specifier + "]. " + "Could not add key [" +
           key + "] with value [" + newValue.ToString() + "] " +
           "because entry with same key already exists as part of the section's additional data dictionary" +
           " with value [" + existingValue.ToString() + "]. Either you are using the " +
           "same key for two different data points or are trying to add the same data point both in "
           "StartSection and EndSection. If you are trying to add a data point that starts with one value "
           "and "
           "ends with another consider using two different keys instead of trying to overwrite the data.";
}

}  // namespace

void EventRecorder::StartSectionEvent::WriteFields(EventFieldWriter& writer) const {
    writer.Write("specifier", specifier);
    writer.Write("additionalInfo", additionalInfo);
}

// relevantGameEvents is left out here; RecordSectionEnd copies it into additionalInfo under
// "RelevantEvents", and it is handed over as part of that map.
void EventRecorder::EndSectionEvent::WriteFields(EventFieldWriter& writer) const {
    writer.Write("specifier", specifier);
    writer.Write("completed", completed);
    writer.Write("score", score);
    writer.Write("timeTaken", timeTaken);
    writer.Write("additionalInfo", additionalInfo);
}

void EventRecorder::Record_LevelLoaded(std::int32_t levelNumber, std::string levelName,
                                       bool includeInSections) {
    RecordLevel<LevelLoaded>(levelNumber, std::move(levelName), includeInSections);
}

void EventRecorder::Record_LevelCompleted(std::int32_t levelNumber, std::string levelName,
                                          bool includeInSections) {
    RecordLevel<LevelCompleted>(levelNumber, std::move(levelName), includeInSections);
}

void EventRecorder::Record_RouteTaken(RouteRef route, bool includeInSections) {
    auto data = NewData<RouteTaken>(includeInSections);
    // Only the pointer moves, so steps changed later by the list's owner also show in this event's
    // route.
    data->route = std::move(route);
    GameEventEntry::RecordEvent(std::move(data));
}

void EventRecorder::Record_ResponseChosen(std::string responseChosen, bool includeInSections) {
    auto data = NewData<ResponseChosen>(includeInSections);
    data->responseChosen = std::move(responseChosen);
    GameEventEntry::RecordEvent(std::move(data));
}

void EventRecorder::Record_OpenWebpage(bool includeInSections) {
    RecordEmpty<OpenWebpage>(includeInSections);
}

// From here to Record_SplitUnassignedTile the methods differ in the event type alone, and that
// type's name is what a listener gets from EventType. The length and contents of coords are not
// checked.
void EventRecorder::Record_WumpetSelected(Coords coords, bool includeInSections) {
    RecordCoords<WumpetSelected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_WumpetDeselected(Coords coords, bool includeInSections) {
    RecordCoords<WumpetDeselected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_WumpetLoveSelected(Coords coords, bool includeInSections) {
    RecordCoords<WumpetLoveSelected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_WumpetLoveDeselected(Coords coords, bool includeInSections) {
    RecordCoords<WumpetLoveDeselected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_RedWumpetSelected(Coords coords, bool includeInSections) {
    RecordCoords<RedWumpetSelected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_RedWumpetDeselected(Coords coords, bool includeInSections) {
    RecordCoords<RedWumpetDeselected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_TileSelected(Coords coords, bool includeInSections) {
    RecordCoords<TileSelected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_TileDeselected(Coords coords, bool includeInSections) {
    RecordCoords<TileDeselected>(std::move(coords), includeInSections);
}
void EventRecorder::Record_ActionTrash(Coords coords, bool includeInSections) {
    RecordCoords<ActionTrash>(std::move(coords), includeInSections);
}
void EventRecorder::Record_DropItemAssignedTile(Coords coords, bool includeInSections) {
    RecordCoords<DropItemAssignedTile>(std::move(coords), includeInSections);
}
void EventRecorder::Record_DropItemUnassignedTile(Coords coords, bool includeInSections) {
    RecordCoords<DropItemUnassignedTile>(std::move(coords), includeInSections);
}
void EventRecorder::Record_SplitAssignedTile(Coords coords, bool includeInSections) {
    RecordCoords<SplitAssignedTile>(std::move(coords), includeInSections);
}
void EventRecorder::Record_SplitUnassignedTile(Coords coords, bool includeInSections) {
    RecordCoords<SplitUnassignedTile>(std::move(coords), includeInSections);
}

// Events without fields still carry includeInSections, so they can count towards a running section
// like the others.
void EventRecorder::Record_PlayButton(bool includeInSections) {
    RecordEmpty<PlayButton>(includeInSections);
}
void EventRecorder::Record_StopButton(bool includeInSections) {
    RecordEmpty<StopButton>(includeInSections);
}
void EventRecorder::Record_ResetLevel(bool includeInSections) {
    RecordEmpty<ResetLevel>(includeInSections);
}
void EventRecorder::Record_HelpButton(bool includeInSections) {
    RecordEmpty<HelpButton>(includeInSections);
}

void EventRecorder::Record_SoundButton(bool muted, bool includeInSections) {
    auto data = NewData<SoundButton>(includeInSections);
    data->muted = muted;
    GameEventEntry::RecordEvent(std::move(data));
}

void EventRecorder::Record_CertificateGenerated(bool includeInSections) {
    RecordEmpty<CertificateGenerated>(includeInSections);
}
void EventRecorder::Record_CertificateEmailed(bool includeInSections) {
    RecordEmpty<CertificateEmailed>(includeInSections);
}
void EventRecorder::Record_LearnMoreButton(bool includeInSections) {
    RecordEmpty<LearnMoreButton>(includeInSections);
}
void EventRecorder::Record_YesLearnMoreButton(bool includeInSections) {
    RecordEmpty<YesLearnMoreButton>(includeInSections);
}

void EventRecorder::RecordSectionStart(const std::string& specifier, AdditionalInfoRef additionalInfo) {
    // A second start is refused before anything is built, so the running section keeps its time,
    // data and events.
    if (auto running = SectionData::Find(specifier)) {
        RecordingLog::Error("Tried to start new section [" + specifier +
                            "] but a section with the same name was already active and running for [" +
                            FloatText(running->timeTaken) + "] seconds.");
        return;
    }
    // The start event itself is not recorded in this game.
    StartSectionEvent start;
    start.specifier = specifier;
    start.additionalInfo = additionalInfo;

    // The end event is created already at the start, so that time and events can gather in it
    // while the section runs. additionalInfo may be null here; RecordSectionEnd makes or adopts a
    // map when it needs one.
    auto section = std::make_shared<EndSectionEvent>();
    section->specifier = specifier;
    section->additionalInfo = std::move(additionalInfo);
    SectionData::Add(specifier, std::move(section));
}

void EventRecorder::RecordSectionCompleted(const std::string& specifier, float score,
                                           AdditionalInfoRef additionalInfo) {
    RecordSectionEnd(specifier, true, score, std::move(additionalInfo));
}

// The reason travels as a "Reason" entry, and the score of 0 passes the range check, so the abort
// goes on to remove the section. If the section already holds a "Reason", the earlier value stays
// and the new one is only logged.
void EventRecorder::RecordSectionAborted(const std::string& specifier, const std::string& abortReason) {
    auto info = std::make_shared<AdditionalInfo>();
    info->Add("Reason", abortReason);
    RecordSectionEnd(specifier, false, 0.0f, std::move(info));
}

// The order is: find the section, store its events, set the result, check the score, merge the
// data, remove. A score of 1.5 stops at the check: the section stays in SectionData with completed
// and score already set, and the caller's data is not merged. A second call with 0.8 then
// overwrites both and finishes.
void EventRecorder::RecordSectionEnd(const std::string& specifier, bool completed, float score,
                                     AdditionalInfoRef additionalInfo) {
    auto section = SectionData::Find(specifier);
    if (!section) {
        RecordingLog::Error("Tried to end section [" + specifier +
                            "] but no section with that name was active.");
        return;
    }
    // This comes before the merge, so a "RelevantEvents" key in the caller's end data counts as a
    // duplicate when events were collected. With no events, no map is made for them.
    if (!section->relevantGameEvents.empty()) {
        if (!section->additionalInfo) section->additionalInfo = std::make_shared<AdditionalInfo>();
        // A retried end (after a refused score) refreshes the entry rather than reporting its own key.
        section->additionalInfo->Set("RelevantEvents", section->relevantGameEvents);
    }
    section->completed = completed;
    section->score = score;
    // Both bounds are allowed: 0.0 and 1.0 pass.
    if (score < 0.0f || score > 1.0f) {
        engine::Log::Error("Error adding score data point to Section [" + specifier + "]. Score value of [" +
                           FloatText(score) + "] falls outside of the valid range of 0.0f - 1.0f");
        return;
    }
    if (additionalInfo) {
        if (!section->additionalInfo) {
            // With no map there is nothing to clash with, so the caller's map is adopted whole and
            // by reference.
            section->additionalInfo = std::move(additionalInfo);
        } else {
            for (const auto& [key, value] : *additionalInfo) {
                // The value already in the section wins. With {level: 1} from the start and
                // {level: 2, moves: 5} at the end, level stays 1 and is logged as a duplicate,
                // while moves is added; one clash does not stop the other keys.
                if (const InfoValue* existing = section->additionalInfo->Find(key)) {
                    RecordingLog::Error(DuplicateKeyError(specifier, key, value, *existing));
                } else {
                    section->additionalInfo->Add(key, value);
                }
            }
        }
    }
    // The final state stays in the section's event; it is not recorded in this game.
    SectionData::Remove(specifier);
}

void EventRecorder::AbortAllSections(const std::string& reason) {
    // Each section ends as an abort with the same reason, a score of 0 and completed false.
    for (const auto& specifier : SectionData::Specifiers()) RecordSectionAborted(specifier, reason);
}

bool EventRecorder::IsSectionRunning(const std::string& sectionSpecifier) {
    // A section whose end was refused for its score was not removed, so it still counts as
    // running.
    return SectionData::Find(sectionSpecifier) != nullptr;
}

std::vector<std::string> EventRecorder::GetRunningSections() {
    return SectionData::Specifiers();
}

}  // namespace telemetry
