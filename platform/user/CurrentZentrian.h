#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/ProfileAnswer.h"

namespace Corvane::Zentrio {

// Who is signed in. On an account's first sign-in on this device the device's progress is claimed for it.
class CurrentZentrian {
public:
    static inline std::string emailAddr;
    static inline std::string firstName;
    static inline std::string lastName;
    static inline std::string zipCode;
    // Location services are never asked in this game, so this stays empty.
    static inline std::string zipCodeLocServ;
    static inline std::string zid;
    // Levels whose "-Status" keys move with a claim; the game leaves it empty, so statuses stay on the
    // device and the levels a child opened stay open.
    static inline std::vector<std::string> wumpetMapNames;

    // Takes the profile of the answer, then claims progress when this is the account's first sign-in here.
    // A profile that cannot be read changes nothing (one log line) and answers false.
    static bool ParseUserData(std::string_view jsonData);
    static void CheckCurrentZentrianData();
    // True when none of the account's three badge keys exists on this device.
    static bool FirstLogin();
    // Copies the device's badge flags, skill counters and highest level under the account and resets the
    // device's own; all of it is stored together or not at all.
    static void ClaimExistingProgress();
    static void ResetBadge();

    static std::string GetInitials();
    static std::string GetZid() { return zid; }
    static std::string GetZipCode();
    static void ClearZentrian();
    // Nobody signed in, no claim hook, no levels to claim, no installation id: how the process starts. Every
    // runtime does this when it starts and when it ends.
    static void Reset();

    // Called after each stored change inside a claim with its running number (tests stop the process there).
    static inline std::function<void(int)> claimStepHook;

    // The six counters a claim copies and resets, in claim order.
    static const std::vector<std::string>& ProgressKeys();
    static const std::vector<std::string>& BadgeTags();
};

// The installation's identifier, made once.
class GenerateUUID {
public:
    static inline std::string uuid;
    static void Init();
    static std::string GetUUID();
};

}  // namespace Corvane::Zentrio
