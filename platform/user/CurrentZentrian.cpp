/*
 * Keeps the signed-in account in static fields and moves the device's own progress to an account
 * that has none here. A profile answer goes through ParseProfileAnswer into the fields; then,
 * where no badge key exists for the account, ClaimExistingProgress copies and resets the device's
 * values inside one PlayerPrefs transaction. The account's keys contain the zid, so it must be set
 * before that check. GenerateUUID keeps a separate identifier for the installation.
 */
#include "platform/user/CurrentZentrian.h"

#include <cctype>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/user/GameIdentifiers.h"

namespace Corvane::Zentrio {

using engine::PlayerPrefs;

namespace {
// Initialised for its side effect, registering Reset as a hook; nothing reads the value.
[[maybe_unused]] const bool kForgottenByEachRuntime = engine::AddResetHook(&CurrentZentrian::Reset);
}  // namespace

bool CurrentZentrian::ParseUserData(std::string_view jsonData) {
    std::string why;
    auto profile = ParseProfileAnswer(jsonData, why);
    if (!profile) {
        engine::Log::Warning("CurrentZentrian: profile answer not used: " + why);
        return false;
    }
    // All five fields are replaced, so a member missing from the answer empties what an earlier
    // profile left there.
    emailAddr = profile->email;
    firstName = profile->firstName;
    lastName = profile->lastName;
    zipCode = profile->zipCode;
    zid = profile->zid;
    CheckCurrentZentrianData();
    return true;
}

void CurrentZentrian::CheckCurrentZentrianData() {
    // With an empty zid, zid + tag would be the device's own key, and a claim would copy each flag
    // onto itself and then zero it.
    if (!zid.empty() && FirstLogin()) ClaimExistingProgress();
}

const std::vector<std::string>& CurrentZentrian::BadgeTags() {
    static const std::vector<std::string> tags{GameIdentifiers::bronzeBadgeCompletedTag,
                                               GameIdentifiers::silverBadgeCompletedTag,
                                               GameIdentifiers::goldBadgeCompletedTag};
    return tags;
}

// The account's copy has the zid appended, so zid 42 gives skills_logic42; badge tags take the zid
// in front instead.
const std::vector<std::string>& CurrentZentrian::ProgressKeys() {
    static const std::vector<std::string> keys{"skills_problemSolving",    "skills_logic",
                                               "skills_attentionToDetail", "skills_algorithm",
                                               "skills_buildingSolutions", "HighestLevel"};
    return keys;
}

bool CurrentZentrian::FirstLogin() {
    for (const std::string& tag : BadgeTags()) {
        // Existence counts, not value: a claim writes all three flags even when they are 0, which
        // marks the account as claimed.
        if (PlayerPrefs::HasKey(zid + tag)) return false;
    }
    return true;
}

// Copies come before resets, as the other order would hand the account zeros. With no level names
// the hook sees 3 + 6 + 6 + 3 = 18 steps; each name adds two, for the copy and the delete.
void CurrentZentrian::ClaimExistingProgress() {
    int step = 0;
    auto stored = [&] {
        if (claimStepHook) claimStepHook(++step);
    };
    PlayerPrefs::Transaction transaction;
    for (const std::string& tag : BadgeTags()) {
        PlayerPrefs::SetInt(zid + tag, PlayerPrefs::GetInt(tag, 0));
        stored();
    }
    for (const std::string& key : ProgressKeys()) {
        PlayerPrefs::SetInt(key + zid, PlayerPrefs::GetInt(key, 0));
        stored();
    }
    for (const std::string& key : ProgressKeys()) {
        PlayerPrefs::SetInt(key, 0);
        stored();
    }
    for (const std::string& map : wumpetMapNames) {
        const std::string statusKey = map + "-Status";
        PlayerPrefs::SetString(statusKey + zid, PlayerPrefs::GetString(statusKey, ""));
        stored();
        PlayerPrefs::DeleteKey(statusKey);
        stored();
    }
    for (const std::string& tag : BadgeTags()) {
        PlayerPrefs::SetInt(tag, 0);
        stored();
    }
    if (!transaction.Commit()) {
        engine::Log::Error(
            "CurrentZentrian: the device's progress could not be moved to the account; it stays "
            "on the device and is claimed at the next sign-in");
    }
}

void CurrentZentrian::ResetBadge() {
    for (const std::string& tag : BadgeTags()) PlayerPrefs::SetInt(tag, 0);
}

namespace {
// The first character of the text upper-cased: a whole UTF-8 sequence, so a name like Ángel keeps its letter.
std::string FirstLetterUpper(const std::string& text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return std::string(1, static_cast<char>(std::toupper(lead)));
    // Continuation bytes have the form 10xxxxxx: for Á, bytes C3 81, 0x81 & 0xC0 is 0x80, so
    // length ends at 2.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u) ++length;
    return text.substr(0, length);
}
}  // namespace

std::string CurrentZentrian::GetInitials() {
    return FirstLetterUpper(firstName) + FirstLetterUpper(lastName);
}

std::string CurrentZentrian::GetZipCode() {
    return (!zipCodeLocServ.empty() && zipCodeLocServ != "-1") ? zipCodeLocServ : zipCode;
}

// Clears memory only; the account's stored keys remain for its next sign-in.
void CurrentZentrian::ClearZentrian() {
    emailAddr.clear();
    firstName.clear();
    lastName.clear();
    zipCode.clear();
    zid.clear();
}

void CurrentZentrian::Reset() {
    ClearZentrian();
    zipCodeLocServ.clear();
    wumpetMapNames.clear();
    claimStepHook = nullptr;
    GenerateUUID::uuid.clear();
}

// The stored mark makes this run once per installation. Later runs leave uuid unfilled, so the
// identifier has to be read through GetUUID.
void GenerateUUID::Init() {
    if (PlayerPrefs::HasKey("firstInstall")) {
        engine::Log::Info("No UUID generated as not firstInstall");
        return;
    }
    PlayerPrefs::SetInt("firstInstall", 1);
    uuid = engine::Guid::NewGuid().ToString();
    PlayerPrefs::SetString("uuid", uuid);
    engine::Log::Info(uuid);
}

std::string GenerateUUID::GetUUID() {
    return PlayerPrefs::GetString("uuid", "");
}

}  // namespace Corvane::Zentrio
