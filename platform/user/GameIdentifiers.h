#pragma once

namespace Corvane::Zentrio {

// The game's name on the platform and its three badge tags.
struct GameIdentifiers {
    static constexpr const char* gameID = "wumpets";
    static constexpr const char* bronzeBadgeCompletedTag = "helloWorldCompleted";
    static constexpr const char* silverBadgeCompletedTag = "youreOnFireCompleted";
    static constexpr const char* goldBadgeCompletedTag = "lostButFoundCompleted";
};

}  // namespace Corvane::Zentrio
