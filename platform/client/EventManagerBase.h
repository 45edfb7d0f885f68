#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client/EventAnswer.h"
#include "support/core/Pair.h"

namespace Corvane::Zentrio {

// Produces the JSON value of a reported variable.
using GetValueFromGame = std::function<std::string()>;

// One reported variable: the event's name, the property inside its data, and how to read its value.
struct EventVar {
    std::string jsonTitle;
    std::string jsonProp;
    GetValueFromGame getFunction;

    EventVar(std::string title, std::string prop, GetValueFromGame get)
        : jsonTitle(std::move(title)), jsonProp(std::move(prop)), getFunction(std::move(get)) {}
};

// Reports the account's three badge flags to the platform and turns its answer into badges to show.
class EventManagerBase {
public:
    // Every runtime puts these back to their start values when it starts and when it ends.
    static std::vector<EventVar> eventVars;
    static bool UIManagerShouldShowBadges;
    static bool waitingForBadgeData;
    static bool beenInitilized;
    static void Reset();

    static void Init();
    // The host game's means to award a badge; this game calls none of them.
    static void GiveBronzeBadge();
    static void GiveSilverBadge();
    static void GiveGoldBadge();

    static void SendBadgeEvent();
    // The values must be JSON literals (true, false, numbers); anything else is sent as a JSON string so the
    // body stays valid.
    static void SendDataEvent(const std::string& eventName,
                              const std::vector<support::Pair<std::string>>& data);
    static void ParseEventReturnData(std::string_view jsonData);
    static void BadgeEventFailed() { waitingForBadgeData = false; }
    static void ReadyToShowBadges() { UIManagerShouldShowBadges = true; }
    // Answers the request and clears it.
    static bool GetShouldShowBadges();
    static bool WaitForBadgeData() { return waitingForBadgeData; }

    // The texts the two senders embed in their bodies.
    static std::string BadgeEventsText();
    static std::string DataEventText(const std::string& eventName,
                                     const std::vector<support::Pair<std::string>>& data);
};

}  // namespace Corvane::Zentrio
