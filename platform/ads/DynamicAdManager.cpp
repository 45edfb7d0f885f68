/*
 * Asks the platform for ad answers and shares them among the displays on screen. Append records a
 * display and its slot id; Refresh sends requests for ids without a kept answer, and
 * ProcessReturnData stores each answer and passes it to the matching displays. Kept answers are
 * replayed by UpdateFromSavedData, so a rebuilt scene needs no new request. Refresh waits while
 * Search is collecting displays, and AdsAllowed is asked before the zoom window, a full-screen ad
 * or the delayed trays open.
 */
#include "platform/ads/DynamicAdManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/WaitUntilDone.h"
#include "engine/os/Desktop.h"
#include "engine/render/Texture2D.h"

namespace Corvane::Zentrio {

void DynamicAdManager::Awake() {
    if (!engine::ClaimSingleInstance(*this)) {
        // claimed_ stays false on this path, which keeps Start and OnDestroy of the extra copy
        // from doing anything.
        engine::Destroy(&gameObject());
        return;
    }
    claimed_ = true;
    WebComms::SetAdManager(this);
}

void DynamicAdManager::OnDestroy() {
    // Without this test a dying extra copy would unregister the manager that is still in use.
    if (!claimed_) return;
    WebComms::SetAdManager(nullptr);
}

IAdHost* DynamicAdManager::Host() const {
    // Null when the reference is empty or the component is not an IAdHost, so callers test the
    // result.
    return dynamic_cast<IAdHost*>(host.get());
}

void DynamicAdManager::Append(DynamicAd& ad) {
    // Displays are compared by address and ids by text: two displays of one slot make two entries
    // in ads but one in adIds, and so one request.
    const auto known = std::find_if(ads.begin(), ads.end(),
                                    [&](const engine::Ref<DynamicAd>& held) { return held.get() == &ad; });
    if (known == ads.end()) ads.push_back(ad.ref<DynamicAd>());
    if (std::find(adIds.begin(), adIds.end(), ad.AdID) == adIds.end()) adIds.push_back(ad.AdID);
}

// Displays of a scene that has gone leave the lists; their slot ids and answers stay for the next visit.
void DynamicAdManager::Prune() {
    // Generic because the three lists hold references of different types.
    const auto gone = [](const auto& held) { return !held; };
    std::erase_if(ads, gone);
    std::erase_if(mainMenuAds, gone);
    std::erase_if(fullscreenWindows, gone);
}

void DynamicAdManager::Start() {
    if (!claimed_) return;
    started_ = true;
    for (const engine::Ref<ZentrioLayerAd>& tray : mainMenuAds)
        if (ZentrioLayerAd* ad = tray.get()) Append(*ad);
    // During a sign-in the requests are left to LogIn, whose hard refresh asks for every listed
    // slot anyway.
    if (!WebComms::loggingIn) UpdateAdData(false);
}

void DynamicAdManager::LogIn() {
    engine::Log::Warning("User Logged In");
    UpdateAdData(true);
}

void DynamicAdManager::LogOut() {
    engine::Log::Warning("User Logged Out");
    // Cleared before the displays are reset, so a later replay cannot bring the signed-out user's
    // answers back. The slot ids stay for the next refresh.
    adData.clear();
    Prune();
    for (const engine::Ref<DynamicAd>& held : ads)
        if (DynamicAd* ad = held.get()) ad->SetToDefaults();
}

void DynamicAdManager::ProcessReturnData(const AdSlotData& data) {
    if (data.adid.empty()) return;
    // Kept before it is handed out, so a display that joins later can still get it; a newer answer
    // for the slot replaces the older one.
    adData[data.adid] = data;
    Prune();
    // Displays may start or go while one processes: walk a copy.
    const std::vector<engine::Ref<DynamicAd>> serving = ads;
    for (const engine::Ref<DynamicAd>& held : serving) {
        DynamicAd* ad = held.get();
        if (ad == nullptr) continue;
        std::string id = ad->AdID;
        // A display's id may be written with quotation marks around it; they are dropped from a
        // copy before the comparison.
        std::erase(id, '"');
        if (id == data.adid) ad->ProcessReturnData(data);
    }
}

void DynamicAdManager::UpdateAdData(bool hardRefresh) {
    StartCoroutine(Refresh(hardRefresh));
}

engine::Routine DynamicAdManager::Refresh(bool hardRefresh) {
    // Displays made this frame start first, so kept answers are not undone by their defaults.
    co_await engine::WaitNextFrame{};
    while (findingAds) co_await engine::WaitNextFrame{};
    if (hardRefresh) adData.clear();
    // Offline every request would fail at once: the displays keep their defaults without asking.
    if (WebComms::IsOnline()) {
        // With ids A and B and an answer kept for A, a soft refresh asks only for B; a hard one
        // has just emptied adData and asks for both.
        for (const std::string& id : adIds)
            if (!adData.contains(id)) WebComms::SendGetAdRequest(id);
    }
    // The requests are not awaited here: this replays what is already kept, and new answers come
    // through ProcessReturnData.
    UpdateFromSavedData();
}

void DynamicAdManager::SearchForAds() {
    ads.clear();
    Prune();
    // The trays are listed again at once, ahead of the delayed search. If the search meets them
    // too, Append does not add them twice.
    for (const engine::Ref<ZentrioLayerAd>& tray : mainMenuAds)
        if (ZentrioLayerAd* ad = tray.get()) Append(*ad);
    StartCoroutine(Search());
}

engine::Routine DynamicAdManager::Search() {
    findingAds = true;
    co_await engine::WaitSeconds{0.5f};
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (DynamicAd* ad : root->GetComponentsInChildren<DynamicAd>(true)) Append(*ad);
    co_await engine::WaitNextFrame{};
    // Lowered only after the displays are listed, which is what lets a waiting Refresh go on.
    findingAds = false;
    co_await engine::WaitNextFrame{};
}

void DynamicAdManager::UpdateFromSavedData() {
    Prune();
    const std::vector<engine::Ref<DynamicAd>> serving = ads;
    for (const engine::Ref<DynamicAd>& held : serving) {
        DynamicAd* ad = held.get();
        if (ad == nullptr) continue;
        if (auto kept = adData.find(ad->AdID); kept != adData.end()) ad->ProcessReturnData(kept->second);
    }
}

void DynamicAdManager::DownloadTexture(const std::string& url,
                                       std::function<void(std::shared_ptr<engine::Texture2D>)> done) {
    // A loose first test: "http" anywhere in the text passes, and Download then checks the address
    // properly.
    if (url.find("http") == std::string::npos) return;
    StartCoroutine(Download(url, std::move(done)));
}

// Both parameters are taken by value because the coroutine goes on after the caller has returned,
// when references could dangle.
engine::Routine DynamicAdManager::Download(std::string url,
                                           std::function<void(std::shared_ptr<engine::Texture2D>)> done) {
    if (!engine::os::IsWebAddress(url)) {
        engine::Log::Warning("Problem downloading image: not an http or https address");
        done(nullptr);
        co_return;
    }
    auto request = engine::net::HttpRequest::GetPicture(url);
    co_await engine::net::WaitUntilDone(request);
    if (request->texture() == nullptr) {
        engine::Log::Warning("Problem downloading image: " + request->error());
        done(nullptr);
    } else {
        done(request->texture());
    }
}

void DynamicAdManager::ShowAdWindow(DynamicAd& ad) {
    if (!AdsAllowed()) return;
    if (ZTAdPopup* window = adWindow.get())
        window->ShowAd(ad.loadedSecondaryImage, ad.loadedText, ad.loadedSponsorURL);
}

void DynamicAdManager::ShowFullScreenAd(const std::string& adId) {
    Prune();
    // Looks first among the displays already served, then among the known windows. `served`
    // remembers which list gave the result, so a window is enrolled and its answer fetched only
    // once.
    DynamicPopupAd* popup = nullptr;
    for (const engine::Ref<DynamicAd>& held : ads) {
        if (held && held->AdID == adId) {
            popup = dynamic_cast<DynamicPopupAd*>(held.get());
            break;
        }
    }
    const bool served = popup != nullptr;
    if (popup == nullptr) {
        // A full-screen window is served only from the first time something shows it: its slot and its
        // two pictures are not fetched for nothing at every start and sign-in.
        for (const engine::Ref<DynamicPopupAd>& held : fullscreenWindows) {
            if (held && held->AdID == adId) {
                popup = held.get();
                break;
            }
        }
    }
    if (popup == nullptr) {
        engine::Log::Warning("No full-screen ad found for: " + adId);
        return;
    }
    if (!AdsAllowed()) return;
    if (!served) {
        // Enrolled before any request, since ProcessReturnData delivers only to displays in ads.
        // During a sign-in no request goes out here, but the id is now listed for the refresh that
        // LogIn starts.
        Append(*popup);
        if (auto kept = adData.find(adId); kept != adData.end()) {
            popup->ProcessReturnData(kept->second);
        } else if (WebComms::IsOnline() && !WebComms::loggingIn) {
            WebComms::SendGetAdRequest(adId);
        }
    }
    if (IAdHost* overlay = Host()) overlay->DarkenOverlay();
    popup->ShowAd();
}

void DynamicAdManager::CloseFullscreenAds() {
    Prune();
    for (const engine::Ref<DynamicPopupAd>& held : fullscreenWindows)
        if (DynamicPopupAd* popup = held.get()) popup->HideAd();
}

bool DynamicAdManager::FullScreenAdIsActive() const {
    // Being const, this cannot prune, so references to windows that have gone are skipped in the
    // test.
    return std::any_of(fullscreenWindows.begin(), fullscreenWindows.end(),
                       [](const engine::Ref<DynamicPopupAd>& held) { return held && held->IsVisible(); });
}

void DynamicAdManager::ShowMainMenuAds(float delay) {
    // A second call restarts the delay instead of leaving two openings pending.
    StopCoroutine(opening_);
    opening_ = StartCoroutine(OpenMainMenuAdsAfter(delay));
}

engine::Routine DynamicAdManager::OpenMainMenuAdsAfter(float delay) {
    co_await engine::WaitRealSeconds{delay};
    Prune();
    // Asked after the wait, not before, because the scene may have changed in the meantime.
    if (!AdsAllowed() || mainMenuAds.empty()) co_return;
    // Trays without a picture ignore OpenAd; this flag makes them open when their picture arrives.
    mainMenuAdsOpen = true;
    for (const engine::Ref<ZentrioLayerAd>& tray : mainMenuAds)
        if (ZentrioLayerAd* ad = tray.get()) ad->OpenAd();
}

void DynamicAdManager::HideMainMenuAds() {
    // Stops an opening that is still waiting, which would otherwise bring the trays back after
    // they were hidden.
    StopCoroutine(opening_);
    mainMenuAdsOpen = false;
    Prune();
    for (const engine::Ref<ZentrioLayerAd>& tray : mainMenuAds)
        if (ZentrioLayerAd* ad = tray.get()) ad->HideAd();
}

void DynamicAdManager::AddMainMenuAds(const std::vector<engine::Ref<ZentrioLayerAd>>& trays, float delay) {
    Prune();
    // Reset so that a picture arriving during the delay does not open its tray early.
    mainMenuAdsOpen = false;
    for (const engine::Ref<ZentrioLayerAd>& tray : trays) {
        if (ZentrioLayerAd* ad = tray.get()) {
            mainMenuAds.push_back(tray);
            Append(*ad);
        }
    }
    // Before the manager's own start, that start asks for every slot.
    if (started_ && !WebComms::loggingIn) UpdateAdData(false);
    ShowMainMenuAds(delay);
}

}  // namespace Corvane::Zentrio
