/*
 * Queues badges for display once their pictures have been dealt with. AddNewBadge starts a
 * LoadBadge coroutine on the single controller object, and the coroutine ends by appending the
 * badge, so the queue follows the order in which loads finish, not the order of the requests. A
 * viewer peeks with GetLatestBadge and later hands the same pointer to ConfirmedViewedBadge, which
 * takes the badge out.
 */
#include "platform/badges/BadgeController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/SingleInstance.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/WaitUntilDone.h"
#include "engine/os/Desktop.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace Corvane::Zentrio {

namespace {
void Forget() {
    BadgeController::loadingBadges = false;
}
[[maybe_unused]] const bool kForgottenByEachRuntime = engine::AddResetHook(&Forget);
}  // namespace

void BadgeController::Awake() {
    engine::ClaimSingleInstance(*this);
}

BadgeController& BadgeController::Instance() {
    CreateInstance();
    return *engine::SingleInstance<BadgeController>();
}

void BadgeController::CreateInstance() {
    // Instance runs this on each access, so an existing controller must end it here. Instance also
    // dereferences the registered controller straight afterwards, which relies on Awake having
    // claimed the slot by the time AddComponent returns.
    if (engine::SingleInstance<BadgeController>() != nullptr) return;
    engine::GameObject* host = engine::GameObject::Create("BadgeControllerGhost");
    engine::DontDestroyOnLoad(host);
    host->AddComponent<BadgeController>();
}

void BadgeController::AddNewBadge(std::string title, std::string desc, std::string title_sp,
                                  std::string desc_sp, std::string imageURL) {
    BadgeController& controller = Instance();
    auto badge = std::make_shared<Badge>(std::move(title), std::move(desc), std::move(title_sp),
                                         std::move(desc_sp), nullptr);
    controller.StartCoroutine(controller.LoadBadge(std::move(badge), std::move(imageURL)));
}

// The parameters are taken by value because the coroutine outlives AddNewBadge's locals across the
// co_await.
engine::Routine BadgeController::LoadBadge(std::shared_ptr<Badge> badge, std::string imageURL) {
    loadingBadges = true;
    // "http" anywhere in the text selects the download path.
    if (imageURL.find("http") != std::string::npos) {
        if (!engine::os::IsWebAddress(imageURL)) {
            engine::Log::Warning("Problem downloading badge image: not an http or https address");
        } else {
            auto request = engine::net::HttpRequest::GetPicture(imageURL);
            co_await engine::net::WaitUntilDone(request);
            if (request->texture() == nullptr) {
                engine::Log::Warning("Problem downloading badge image: " + request->error());
            } else {
                badge->image = request->texture();
            }
        }
    } else if (!imageURL.empty()) {
        badge->image = engine::Resources::TryLoad<engine::Texture2D>(imageURL);
    }
    // Failed loads get here too, so a badge whose download failed is still queued, with a null
    // image.
    currentBadgesQueue.push_back(badge);
    engine::Log::Info("Loaded new badge: " + badge->title);
    loadingBadges = false;
}

std::shared_ptr<Badge> BadgeController::GetLatestBadge() {
    BadgeController& controller = Instance();
    if (controller.currentBadgesQueue.empty()) {
        engine::Log::Info("Found no badges: ");
        return nullptr;
    }
    std::shared_ptr<Badge> badge = controller.currentBadgesQueue.front();
    engine::Log::Info("Found a badge: " + badge->title);
    return badge;
}

void BadgeController::ConfirmedViewedBadge(const std::shared_ptr<Badge>& viewedBadge) {
    // Looks up the controller without Instance, so confirming never creates one.
    BadgeController* controller = engine::SingleInstance<BadgeController>();
    if (controller == nullptr || viewedBadge == nullptr) return;
    auto& queue = controller->currentBadgesQueue;
    // Compares pointers, not contents: another badge with the same title is not a match.
    auto it = std::find(queue.begin(), queue.end(), viewedBadge);
    if (it == queue.end()) return;
    engine::Log::Info("Confirmed: " + viewedBadge->title);
    queue.erase(it);
}

bool BadgeController::CheckForQueuedBadges() {
    return !Instance().currentBadgesQueue.empty();
}

}  // namespace Corvane::Zentrio
