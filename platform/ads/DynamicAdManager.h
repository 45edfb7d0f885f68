#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ads/DynamicAd.h"
#include "platform/client/WebComms.h"

namespace Corvane::Zentrio {

// What the ad displays need of the account overlay: its darkening layer and which of its panels show.
class IAdHost {
public:
    virtual ~IAdHost() = default;
    virtual void DarkenOverlay() = 0;
    virtual void UndarkenOverlay() = 0;
    virtual bool BadgePopupShowing() const = 0;
    // The sign-in panel or the signed-in menu is open.
    virtual bool AccountPanelShowing() const = 0;
};

// Fetches each ad slot's answer once (again after each sign-in), keeps the last answer per slot and hands
// it to every display of that slot; opens the menu's tray ads, the full-screen ads and the zoom window.
class DynamicAdManager : public engine::Component, public IAdManager {
public:
    std::vector<engine::Ref<ZentrioLayerAd>> mainMenuAds;
    std::vector<engine::Ref<DynamicPopupAd>> fullscreenWindows;
    engine::Ref<ZTAdPopup> adWindow;
    // The overlay (an IAdHost).
    engine::Ref<engine::Component> host;
    // Whether ads may open over what is on screen now (the scene decides: never over a puzzle).
    std::function<bool()> adsAllowedHere;

    std::vector<engine::Ref<DynamicAd>> ads;
    std::vector<std::string> adIds;
    std::map<std::string, AdSlotData, std::less<>> adData;
    bool findingAds = false;
    // The menu's tray ads have opened (and stay open until hidden): a picture loaded later opens its tray.
    bool mainMenuAdsOpen = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LogIn() override;
    void LogOut() override;
    void ProcessReturnData(const AdSlotData& data) override;

    void UpdateAdData(bool hardRefresh);
    void SearchForAds();
    void UpdateFromSavedData();
    // Only http and https addresses are downloaded (within the engine's picture limits); an address
    // without "http" ends at once without a call back, a failed download calls back with none.
    void DownloadTexture(const std::string& url,
                         std::function<void(std::shared_ptr<engine::Texture2D>)> done);
    void ShowAdWindow(DynamicAd& ad);
    void ShowFullScreenAd(const std::string& adId);
    void CloseFullscreenAds();
    bool FullScreenAdIsActive() const;
    void ShowMainMenuAds(float delay);
    void HideMainMenuAds();

    // A freshly built menu's tray ads join the list; slots with no kept answer are asked for, and the
    // trays open after `delay` seconds of real time.
    void AddMainMenuAds(const std::vector<engine::Ref<ZentrioLayerAd>>& trays, float delay);

    bool AdsAllowed() const { return !adsAllowedHere || adsAllowedHere(); }
    IAdHost* Host() const;

private:
    void Append(DynamicAd& ad);
    void Prune();
    engine::Routine Refresh(bool hardRefresh);
    engine::Routine Search();
    engine::Routine Download(std::string url, std::function<void(std::shared_ptr<engine::Texture2D>)> done);
    engine::Routine OpenMainMenuAdsAfter(float delay);
    engine::RoutineHandle opening_;
    // The one manager of the run (a later copy destroys itself).
    bool claimed_ = false;
    bool started_ = false;
};

}  // namespace Corvane::Zentrio
