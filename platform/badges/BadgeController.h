#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/badges/Badge.h"

namespace Corvane::Zentrio {

// The queue of awarded badges, oldest first, each joining once its picture has loaded (or failed to). It
// lives on a hidden object kept across scene changes.
class BadgeController : public engine::Component {
public:
    // A picture is being loaded. One flag for all loads: the first load to end clears it. Every runtime
    // starts and ends with it clear.
    static inline bool loadingBadges = false;

    std::vector<std::shared_ptr<Badge>> currentBadgesQueue;

    static void CreateInstance();
    // Starts loading the badge's picture; the badge joins the queue when that ends. An http(s) address is
    // downloaded within the engine's picture limits; any other text names a picture of the game's resources.
    static void AddNewBadge(std::string title, std::string desc, std::string title_sp, std::string desc_sp,
                            std::string imageURL);
    // The oldest queued badge (it stays queued), or null.
    static std::shared_ptr<Badge> GetLatestBadge();
    // Removes the badge when it is queued; anything else changes nothing.
    static void ConfirmedViewedBadge(const std::shared_ptr<Badge>& viewedBadge);
    static bool CheckForQueuedBadges();

    void Awake() override;

private:
    static BadgeController& Instance();
    engine::Routine LoadBadge(std::shared_ptr<Badge> badge, std::string imageURL);
};

}  // namespace Corvane::Zentrio
