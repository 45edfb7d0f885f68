/*
 * Turns numeric result codes into English messages through one shared map. The constant list is
 * the source, Init copies it into the map and UnInit empties it, so GetErrorMessage finds a
 * message only between those two calls.
 */
#include "platform/gateway/APIErrorMessages.h"

#include <map>

namespace Corvane::Zentrio {

namespace {

// Codes must be distinct, since emplace keeps the first of two entries with the same code.
// Messages may repeat: 10502 and 10602 both read "Database error", so only the code tells which
// call failed.
constexpr APIErrorMessages::Entry kKnown[] = {
    {10500, "Log in Successful"},
    {10501, "Missing required arguments"},
    {10502, "Database error"},
    {10503, "Invalid email address"},
    {10504, "Invalid password"},
    {10600, "Get profile successful"},
    {10601, "Missing required arguments"},
    {10602, "Database error"},
    {10603, "Invalid access token"},
    {10604, "Profile not found"},
    {10700, "Register game successful"},
    {10701, "Missing required arguments"},
    {10702, "Database error"},
    {10703, "Invalid access token"},
    {10704, "Game not found"},
    {10705, "Game already registered"},
    {10800, "Event send successful"},
    {10801, "Missing required arguments"},
    {10802, "Invalid arguments"},
    {10803, "Database error"},
    {10804, "Invalid access token"},
    {10805, "Game not registered"},
    {10806, "No game event schemas"},
    {10807, "Invalid game events"},
    {10900, "Token refresh successful"},
    {10901, "Missing required arguments"},
    {10902, "Database error"},
    {10903, "Ivalid access token"},
    {10904, "Invalid refresh token"},
};

std::map<std::int32_t, std::string>& Table() {
    static std::map<std::int32_t, std::string> table;
    return table;
}

}  // namespace

std::span<const APIErrorMessages::Entry> APIErrorMessages::Known() {
    return kKnown;
}

void APIErrorMessages::Init() {
    Table().clear();
    for (const Entry& entry : Known()) Table().emplace(entry.code, entry.message);
}

void APIErrorMessages::UnInit() {
    Table().clear();
}

std::string APIErrorMessages::GetErrorMessage(std::int32_t code) {
    // Looks up with find, because operator[] would add an empty message for an unknown code.
    auto it = Table().find(code);
    return it == Table().end() ? "Unknown Error Code" : it->second;
}

}  // namespace Corvane::Zentrio
