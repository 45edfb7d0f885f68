/*
 * Declares the data types of the game's events and the static calls that record them. An event
 * type takes its name as a template argument, NamedEventData returns that name from EventType, and
 * WriteFields hands the type's own fields to a writer; kinds with the same fields share one
 * template. Sections span several calls: a start opens one under a specifier, and a completed or
 * aborted end closes it. The class has no data members, so the state of running sections lives
 * outside it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/recording/AdditionalInfo.h"
#include "puzzle/recording/GameEventData.h"

namespace telemetry {

// The game-facing recording API: one operation per kind of gameplay event, and timed sections.
// Every Record_* operation builds its data object and hands it to GameEventEntry::RecordEvent.
class EventRecorder {
public:
    using Coords = std::vector<std::int32_t>;

    // Inherits the empty WriteFields, so the event type is the whole message. Different names give
    // different classes, so two aliases can be told apart by type as well as by text.
    template <EventName Name>
    class NoFieldEvent : public NamedEventData<Name> {};

    template <EventName Name>
    class CoordsEvent : public NamedEventData<Name> {
    public:
        // The vector is handed over as a whole; the event sets no limit on its length and gives
        // its positions no meaning.
        void WriteFields(EventFieldWriter& writer) const override { writer.Write("coords", coords); }
        Coords coords;
    };

    template <EventName Name>
    class LevelEvent : public NamedEventData<Name> {
    public:
        void WriteFields(EventFieldWriter& writer) const override {
            writer.Write("levelNumber", levelNumber);
            writer.Write("levelName", levelName);
        }
        std::int32_t levelNumber = 0;
        // Needs to be a std::string: EventFieldWriter has no overload for a C string, and a char
        // pointer would convert to bool and pick that overload instead.
        std::string levelName;
    };

    using ApplicationStartEvent = NoFieldEvent<"ApplicationStartEvent">;
    using ApplicationQuitEvent = NoFieldEvent<"ApplicationQuitEvent">;
    using ApplicationPauseEvent = NoFieldEvent<"ApplicationPauseEvent">;
    using ApplicationResumeEvent = NoFieldEvent<"ApplicationResumeEvent">;
    using ApplicationGainedFocusEvent = NoFieldEvent<"ApplicationGainedFocusEvent">;
    using ApplicationLostFocusEvent = NoFieldEvent<"ApplicationLostFocusEvent">;

    // Carries what is known when a section starts; result, score and time belong to
    // EndSectionEvent.
    class StartSectionEvent : public NamedEventData<"StartSectionEvent"> {
    public:
        void WriteFields(EventFieldWriter& writer) const override;
        std::string specifier;
        AdditionalInfoRef additionalInfo;
    };

    // Doubles as the live state of a running section: RecordSectionStart creates it and
    // RecordSectionEnd finishes it. It is therefore a shared object that changes over time, unlike
    // the events that are filled once and handed on.
    class EndSectionEvent : public NamedEventData<"EndSectionEvent"> {
    public:
        void WriteFields(EventFieldWriter& writer) const override;
        std::string specifier;
        bool completed = false;
        // The accepted range is 0 to 1, both included. RecordSectionEnd stores the value before it
        // checks it, so a refused 1.5 stays here until the next end.
        float score = 0.0f;
        float timeTaken = 0.0f;  // seconds of game time
        // May be null, and may be the very map the caller passed; entries added at the section's
        // end then show up on the caller's side too.
        AdditionalInfoRef additionalInfo;
        GameEventList relevantGameEvents;  // never written itself
    };

    using LevelLoaded = LevelEvent<"LevelLoaded">;
    using LevelCompleted = LevelEvent<"LevelCompleted">;

    class RouteTaken : public NamedEventData<"RouteTaken"> {
    public:
        void WriteFields(EventFieldWriter& writer) const override { writer.Write("route", route); }
        // Starts as a new list of its own rather than null; Record_RouteTaken replaces it with the
        // caller's pointer.
        RouteRef route = std::make_shared<RouteRef::element_type>();
    };

    class ResponseChosen : public NamedEventData<"ResponseChosen"> {
    public:
        void WriteFields(EventFieldWriter& writer) const override {
            writer.Write("responseChosen", responseChosen);
        }
        std::string responseChosen;
    };

    using OpenWebpage = NoFieldEvent<"OpenWebpage">;
    using PlayButton = NoFieldEvent<"PlayButton">;
    using StopButton = NoFieldEvent<"StopButton">;
    using ResetLevel = NoFieldEvent<"ResetLevel">;
    using HelpButton = NoFieldEvent<"HelpButton">;
    using CertificateGenerated = NoFieldEvent<"CertificateGenerated">;
    using CertificateEmailed = NoFieldEvent<"CertificateEmailed">;
    using LearnMoreButton = NoFieldEvent<"LearnMoreButton">;
    using YesLearnMoreButton = NoFieldEvent<"YesLearnMoreButton">;

    using WumpetSelected = CoordsEvent<"WumpetSelected">;
    using WumpetDeselected = CoordsEvent<"WumpetDeselected">;
    using WumpetLoveSelected = CoordsEvent<"WumpetLoveSelected">;
    using WumpetLoveDeselected = CoordsEvent<"WumpetLoveDeselected">;
    using RedWumpetSelected = CoordsEvent<"RedWumpetSelected">;
    using RedWumpetDeselected = CoordsEvent<"RedWumpetDeselected">;
    using TileSelected = CoordsEvent<"TileSelected">;
    using TileDeselected = CoordsEvent<"TileDeselected">;
    using ActionTrash = CoordsEvent<"ActionTrash">;
    using DropItemAssignedTile = CoordsEvent<"DropItemAssignedTile">;
    using DropItemUnassignedTile = CoordsEvent<"DropItemUnassignedTile">;
    using SplitAssignedTile = CoordsEvent<"SplitAssignedTile">;
    using SplitUnassignedTile = CoordsEvent<"SplitUnassignedTile">;

    class SoundButton : public NamedEventData<"SoundButton"> {
    public:
        void WriteFields(EventFieldWriter& writer) const override { writer.Write("muted", muted); }
        bool muted = false;
    };

    // includeInSections has no default in the Record_ calls, so each caller decides whether the
    // event may also join the running sections.
    static void Record_LevelLoaded(std::int32_t levelNumber, std::string levelName, bool includeInSections);
    static void Record_LevelCompleted(std::int32_t levelNumber, std::string levelName,
                                      bool includeInSections);
    // The list is kept by reference, not copied.
    static void Record_RouteTaken(RouteRef route, bool includeInSections);
    static void Record_ResponseChosen(std::string responseChosen, bool includeInSections);
    static void Record_OpenWebpage(bool includeInSections);
    // Coordinates are taken by value; passing a temporary or using std::move avoids copying the
    // vector.
    static void Record_WumpetSelected(Coords coords, bool includeInSections);
    static void Record_WumpetDeselected(Coords coords, bool includeInSections);
    static void Record_WumpetLoveSelected(Coords coords, bool includeInSections);
    static void Record_WumpetLoveDeselected(Coords coords, bool includeInSections);
    static void Record_RedWumpetSelected(Coords coords, bool includeInSections);
    static void Record_RedWumpetDeselected(Coords coords, bool includeInSections);
    static void Record_TileSelected(Coords coords, bool includeInSections);
    static void Record_TileDeselected(Coords coords, bool includeInSections);
    static void Record_ActionTrash(Coords coords, bool includeInSections);
    static void Record_DropItemAssignedTile(Coords coords, bool includeInSections);
    static void Record_DropItemUnassignedTile(Coords coords, bool includeInSections);
    static void Record_SplitAssignedTile(Coords coords, bool includeInSections);
    static void Record_SplitUnassignedTile(Coords coords, bool includeInSections);
    static void Record_PlayButton(bool includeInSections);
    static void Record_StopButton(bool includeInSections);
    static void Record_ResetLevel(bool includeInSections);
    static void Record_HelpButton(bool includeInSections);
    static void Record_SoundButton(bool muted, bool includeInSections);
    static void Record_CertificateGenerated(bool includeInSections);
    static void Record_CertificateEmailed(bool includeInSections);
    static void Record_LearnMoreButton(bool includeInSections);
    static void Record_YesLearnMoreButton(bool includeInSections);

    // Section errors are logged and otherwise ignored; none of these throws.
    static void RecordSectionStart(const std::string& specifier, AdditionalInfoRef additionalInfo = nullptr);
    // Needs a running section. A score outside 0 to 1 is logged and keeps the section open, so a
    // corrected call can follow. Keys the section already has keep their old values.
    static void RecordSectionCompleted(const std::string& specifier, float score,
                                       AdditionalInfoRef additionalInfo = nullptr);
    // Equals RecordSectionEnd with completed false, a score of 0 and a single data entry,
    // "Reason".
    static void RecordSectionAborted(const std::string& specifier, const std::string& abortReason);
    static void RecordSectionEnd(const std::string& specifier, bool completed, float score,
                                 AdditionalInfoRef additionalInfo = nullptr);
    // Does nothing when no section is running.
    static void AbortAllSections(const std::string& reason);
    static bool IsSectionRunning(const std::string& sectionSpecifier);
    // Returned by value, so the caller's list does not follow later starts and ends; call again
    // for the current state.
    static std::vector<std::string> GetRunningSections();
};

}  // namespace telemetry
