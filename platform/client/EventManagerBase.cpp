/*
 * Builds the event texts that WebComms sends and passes the platform's answer on to
 * BadgeController. SendBadgeEvent sets up the reported variables on first use and marks an answer
 * as awaited; ParseEventReturnData or BadgeEventFailed ends that wait. The badge flags live in
 * PlayerPrefs under the account's zid, so awarding a badge only stores a flag, which the next
 * badge event reports.
 */
#include "platform/client/EventManagerBase.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/WebComms.h"
#include "platform/gateway/PlatformJson.h"
#include "platform/user/CurrentZentrian.h"
#include "platform/user/GameIdentifiers.h"

namespace Corvane::Zentrio {

std::vector<EventVar> EventManagerBase::eventVars;
bool EventManagerBase::UIManagerShouldShowBadges = false;
bool EventManagerBase::waitingForBadgeData = true;
bool EventManagerBase::beenInitilized = false;

void EventManagerBase::Reset() {
    eventVars.clear();
    UIManagerShouldShowBadges = false;
    waitingForBadgeData = true;
    beenInitilized = false;
}

namespace {
[[maybe_unused]] const bool kForgottenByEachRuntime = engine::AddResetHook(&EventManagerBase::Reset);
}  // namespace

// Appends without clearing, so a second call with no Reset between would report each variable
// twice. The senders guard against that with beenInitilized.
void EventManagerBase::Init() {
    for (const char* tag :
         {GameIdentifiers::bronzeBadgeCompletedTag, GameIdentifiers::silverBadgeCompletedTag,
          GameIdentifiers::goldBadgeCompletedTag}) {
        const std::string key = tag;
        // The getter runs when the text is built, so it reads the flag of the account whose zid is
        // set then; an absent flag reads 0 and gives "false". The key is captured by copy because
        // the loop's string is gone by that time.
        eventVars.emplace_back(key + "Change", key, [key] {
            return engine::PlayerPrefs::GetInt(CurrentZentrian::zid + key, 0) == 1 ? "true" : "false";
        });
    }
    waitingForBadgeData = true;
    beenInitilized = true;
}

namespace {
void Award(const char* tag) {
    engine::PlayerPrefs::SetInt(CurrentZentrian::zid + tag, 1);
}

bool IsJsonLiteral(const std::string& value) {
    if (value == "true" || value == "false" || value == "null") return true;
    std::string why;
    // The parser decides what a number is: "12" passes and is sent bare, while "abc" fails and is
    // sent quoted.
    auto parsed = ParseJsonText(value, why);
    return parsed && parsed->is_number();
}

std::string Lower(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

void EventManagerBase::GiveBronzeBadge() {
    Award(GameIdentifiers::bronzeBadgeCompletedTag);
}
void EventManagerBase::GiveSilverBadge() {
    Award(GameIdentifiers::silverBadgeCompletedTag);
}
void EventManagerBase::GiveGoldBadge() {
    Award(GameIdentifiers::goldBadgeCompletedTag);
}

std::string EventManagerBase::BadgeEventsText() {
    std::string text = "\"events\":[";
    for (std::size_t i = 0; i < eventVars.size(); ++i) {
        const EventVar& var = eventVars[i];
        if (i > 0) text += ",";
        // A tag "x" whose flag is set gives {"event":"xChange","data": {"x":true}}. Nothing is
        // escaped here, so the names must be plain and the getter must return valid JSON.
        text += "{\"event\":\"" + var.jsonTitle + "\",\"data\": {\"" + var.jsonProp +
                "\":" + (var.getFunction ? var.getFunction() : std::string("null")) + "}}";
    }
    return text + "]";
}

std::string EventManagerBase::DataEventText(const std::string& eventName,
                                            const std::vector<support::Pair<std::string>>& data) {
    std::string text = "\"events\":[{ \"event\": " + JsonString(eventName) + ", \"data\" : {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) text += ",";
        // Lowercasing turns "True" into the literal true, but it also changes ordinary text:
        // "Gold" is sent as "gold".
        const std::string value = Lower(data[i].Two);
        text += JsonString(data[i].One) + ": " + (IsJsonLiteral(value) ? value : JsonString(value));
    }
    return text + "}}]";
}

void EventManagerBase::SendBadgeEvent() {
    if (!beenInitilized) Init();
    const std::string text = BadgeEventsText();
    // Set before the call, so a result that arrives during it can still end the wait.
    waitingForBadgeData = true;
    WebComms::SendBadgeEvent(text);
}

void EventManagerBase::SendDataEvent(const std::string& eventName,
                                     const std::vector<support::Pair<std::string>>& data) {
    if (!beenInitilized) Init();
    WebComms::SendGameData(DataEventText(eventName, data));
}

void EventManagerBase::ParseEventReturnData(std::string_view jsonData) {
    engine::Log::Info("Badge Data:" + ForLog(jsonData));
    // Cleared before any parsing, so an empty or unreadable answer ends the wait too.
    waitingForBadgeData = false;
    if (jsonData.empty()) return;
    std::string why;
    auto badges = ParseEventAnswer(jsonData, why);
    if (!badges) {
        engine::Log::Warning("EventManagerBase: event answer not used: " + why);
        return;
    }
    // A usable answer can still carry a reason, namely that badges beyond the limit were dropped.
    if (!why.empty()) engine::Log::Warning("EventManagerBase: " + why);
    for (BadgeAnnouncement& badge : *badges) {
        BadgeController::AddNewBadge(std::move(badge.title), std::move(badge.description),
                                     std::move(badge.title_sp), std::move(badge.description_sp),
                                     std::move(badge.image));
    }
}

bool EventManagerBase::GetShouldShowBadges() {
    const bool should = UIManagerShouldShowBadges;
    UIManagerShouldShowBadges = false;
    return should;
}

}  // namespace Corvane::Zentrio
