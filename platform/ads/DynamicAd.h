#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/client/AdAnswer.h"

namespace engine {
class Image;
class MeshRenderer;
class RawImage;
class Text;
class Texture2D;
}  // namespace engine

namespace support {
class TweenAlpha_ZT;
}

namespace Corvane::Zentrio {

class OpenURL;
class SimplePanel;

// One ad slot on screen: a main picture, a secondary (zoom) picture, a text and a sponsor link, each
// showing its default until the platform answers for the slot.
class DynamicAd : public engine::Component {
public:
    std::string AdID;
    std::shared_ptr<engine::Texture2D> defaultMainImage, defaultSecondaryImage;
    std::string defaultText, defaultSponsorURL;
    std::shared_ptr<engine::Texture2D> loadedMainImage, loadedSecondaryImage;
    std::string loadedText, loadedSponsorURL;

    void Start() override { StartUp(); }

    virtual void StartUp() { SetToDefaults(); }
    virtual void LogIn() {}
    virtual void LogOut() { SetToDefaults(); }
    virtual void SetToDefaults();
    // Texts change at once; the pictures when their downloads end (a failed one leaves no picture).
    virtual void ProcessReturnData(const AdSlotData& data);
    virtual void SetMainTexture(std::shared_ptr<engine::Texture2D> texture);
    virtual void SetSecondaryTexture(std::shared_ptr<engine::Texture2D> texture);
    // Opens the zoom window with this ad.
    void OnInteract();
};

// A tray ad of the main menu: slides out from the screen's edge with its picture; hidden altogether
// until it has a main picture.
class ZentrioLayerAd : public DynamicAd {
public:
    engine::Ref<SimplePanel> panel;
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Image> arrowImage;
    engine::Ref<support::TweenAlpha_ZT> notificationIcon;

    void StartUp() override;
    void SetToDefaults() override;
    // Also opens the tray when the menu's ads are already out, so a late answer still shows.
    void SetMainTexture(std::shared_ptr<engine::Texture2D> texture) override;

    void TrayButton_OnTap();
    void OpenAd();
    void CloseAd();
    void HideAd();
    // Opens the sponsor's page in the browser (http and https only).
    void OnTap();
};

// A full-screen ad window of the overlay.
class DynamicPopupAd : public DynamicAd {
public:
    engine::Ref<engine::RawImage> image;
    engine::Ref<OpenURL> openUrl;
    engine::Ref<engine::GameObject> windowCloser;

    void StartUp() override;
    void SetToDefaults() override;
    void SetMainTexture(std::shared_ptr<engine::Texture2D> texture) override;

    void ShowAd();
    void HideAd();
    bool IsVisible() const;
    void Visit_OnClick();
    void Update() override;

private:
    SimplePanel* Panel() const;
};

// A display with no drawing of its own (its values are read by others).
class SiteSafetyDynamicAd : public DynamicAd {};

// A display that puts its main picture on a mesh's material.
class ExampleOfRendererBasedAd : public DynamicAd {
public:
    engine::Ref<engine::MeshRenderer> renderer;

    void StartUp() override;
    void SetToDefaults() override;
    void SetMainTexture(std::shared_ptr<engine::Texture2D> texture) override;
    void OnTap() { AdClicked(); }
    void AdClicked();

private:
    void ShowOnMaterial(const std::shared_ptr<engine::Texture2D>& texture);
};

// The ad zoom window: the secondary picture, the text and a "visit" link.
class ZTAdPopup : public engine::Component {
public:
    engine::Ref<SimplePanel> popupPanel;
    engine::Ref<engine::RawImage> zoomImage;
    engine::Ref<engine::Text> descLabel;
    engine::Ref<OpenURL> openURL;

    void Set(std::shared_ptr<engine::Texture2D> texture, const std::string& text, const std::string& url);
    void ShowAd(std::shared_ptr<engine::Texture2D> texture, const std::string& text, const std::string& url);
    void Hide();
    void VisitLink_OnClick();
};

}  // namespace Corvane::Zentrio
