/*
 * Keeps what an ad slot shows and draws it on a tray, in a full-screen window, on a mesh or in the
 * zoom window. The base class holds defaults and loaded values: SetToDefaults copies the first
 * over the second, while ProcessReturnData takes the texts of an answer at once and sends its
 * pictures through SetMainTexture and SetSecondaryTexture. Subclasses override the main picture's
 * setter to draw as well as store. The manager is looked up afresh at each use, and may be absent.
 */
#include "platform/ads/DynamicAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/os/Desktop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/ads/DynamicAdManager.h"
#include "platform/widgets/Panels.h"
#include "platform/widgets/Widgets.h"
#include "support/tween/TweenAlpha_ZT.h"

namespace Corvane::Zentrio {

namespace {
// The platform writes a single space for "nothing here".
bool Blank(const std::string& value) {
    // Exactly one space counts as blank; two spaces would be taken as real content.
    return value.empty() || value == " ";
}

void Show(const engine::Ref<engine::RawImage>& image, const std::shared_ptr<engine::Texture2D>& texture) {
    if (engine::RawImage* raw = image.get()) raw->texture = texture;
}
}  // namespace

void DynamicAd::SetToDefaults() {
    // Only the fields change here and nothing is drawn, so a subclass with a picture on screen
    // calls this first and then draws the default itself.
    loadedMainImage = defaultMainImage;
    loadedSecondaryImage = defaultSecondaryImage;
    loadedText = defaultText;
    loadedSponsorURL = defaultSponsorURL;
}

void DynamicAd::ProcessReturnData(const AdSlotData& data) {
    engine::Log::Info("processing: " + AdID);
    // Each value falls back on its own: a text of " " beside a filled link gives the default text
    // with the answered link.
    loadedText = Blank(data.text) ? defaultText : data.text;
    loadedSponsorURL = Blank(data.sponsorURL) ? defaultSponsorURL : data.sponsorURL;
    DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>();
    // A download can outlast this display, so the callbacks hold a reference instead of `this` and
    // do nothing once the display has gone.
    const engine::Ref<DynamicAd> self = ref<DynamicAd>();
    // The setter is virtual, so a subclass draws the picture as it is stored. With an address but
    // no manager, neither branch runs and the former picture stays.
    if (Blank(data.url)) {
        SetMainTexture(defaultMainImage);
    } else if (manager != nullptr) {
        manager->DownloadTexture(data.url, [self](std::shared_ptr<engine::Texture2D> texture) {
            if (DynamicAd* ad = self.get()) ad->SetMainTexture(std::move(texture));
        });
    }
    if (Blank(data.url2)) {
        SetSecondaryTexture(defaultSecondaryImage);
    } else if (manager != nullptr) {
        manager->DownloadTexture(data.url2, [self](std::shared_ptr<engine::Texture2D> texture) {
            if (DynamicAd* ad = self.get()) ad->SetSecondaryTexture(std::move(texture));
        });
    }
}

void DynamicAd::SetMainTexture(std::shared_ptr<engine::Texture2D> texture) {
    loadedMainImage = std::move(texture);
}

void DynamicAd::SetSecondaryTexture(std::shared_ptr<engine::Texture2D> texture) {
    loadedSecondaryImage = std::move(texture);
}

void DynamicAd::OnInteract() {
    if (DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>()) manager->ShowAdWindow(*this);
}

void ZentrioLayerAd::StartUp() {
    // The base call reaches this class's own SetToDefaults by virtual dispatch, so the default
    // picture is already on the image when it returns.
    DynamicAd::StartUp();
    if (defaultMainImage == nullptr) HideAd();
    if (!panel) panel = GetComponent<SimplePanel>();
}

void ZentrioLayerAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    Show(image, defaultMainImage);
    // A tray without a picture would show an empty white frame (after a sign-out, say): it waits hidden
    // until a picture loads, as it does at start.
    if (defaultMainImage == nullptr) HideAd();
}

void ZentrioLayerAd::SetMainTexture(std::shared_ptr<engine::Texture2D> texture) {
    // Stored first, because OpenAd gives up while loadedMainImage is null. The pointer is copied,
    // not moved, since it is used again below.
    DynamicAd::SetMainTexture(texture);
    Show(image, texture);
    const DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>();
    // A failed download arrives as null and does not open the tray.
    if (texture != nullptr && manager != nullptr && manager->mainMenuAdsOpen) OpenAd();
}

void ZentrioLayerAd::TrayButton_OnTap() {
    if (panel && panel->showing) {
        CloseAd();
    } else {
        OpenAd();
    }
}

void ZentrioLayerAd::OpenAd() {
    // Lets the manager call this on its trays without checking for pictures; a tray still waiting
    // for one is opened later by SetMainTexture.
    if (loadedMainImage == nullptr) return;
    // HideAd switches the whole object off, so it has to be on again before the panel can show.
    gameObject().SetActive(true);
    if (engine::Image* arrow = arrowImage.get()) arrow->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (support::TweenAlpha_ZT* bell = notificationIcon.get()) {
        bell->SetReverse();
        bell->ResetToBeginning();
        bell->Play(false);
    }
    if (panel) panel->Show();
}

void ZentrioLayerAd::CloseAd() {
    // A negative x scale mirrors the arrow; OpenAd sets it back to 1.
    if (engine::Image* arrow = arrowImage.get()) arrow->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    if (support::TweenAlpha_ZT* bell = notificationIcon.get()) bell->Play(true);
    if (panel) panel->Hide();
}

void ZentrioLayerAd::HideAd() {
    gameObject().SetActive(false);
}

void ZentrioLayerAd::OnTap() {
    // Tested before the parent gate, so nobody is asked to approve a link that will not be opened.
    if (!engine::os::IsWebAddress(loadedSponsorURL)) {
        engine::Log::Warning("Ad: the sponsor link is not an http or https address");
        return;
    }
    OpenAfterParentGate(loadedSponsorURL);
}

SimplePanel* DynamicPopupAd::Panel() const {
    return GetComponent<SimplePanel>();
}

void DynamicPopupAd::StartUp() {
    DynamicAd::StartUp();
    if (engine::GameObject* closer = windowCloser.get()) closer->SetActive(false);
}

void DynamicPopupAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    Show(image, defaultMainImage);
}

void DynamicPopupAd::SetMainTexture(std::shared_ptr<engine::Texture2D> texture) {
    DynamicAd::SetMainTexture(std::move(texture));
    // The parameter is empty after the move above, so the picture is read back from the field.
    Show(image, loadedMainImage);
}

void DynamicPopupAd::ShowAd() {
    if (SimplePanel* panel = Panel()) panel->Show();
}

void DynamicPopupAd::HideAd() {
    if (SimplePanel* panel = Panel()) panel->Hide();
    const DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>();
    if (IAdHost* host = manager != nullptr ? manager->Host() : nullptr) {
        // The dark layer is shared with the overlay's own panels: it is lifted only when neither
        // the badge popup nor the account panel still needs it.
        if (!host->BadgePopupShowing() && !host->AccountPanelShowing()) host->UndarkenOverlay();
    }
    if (engine::GameObject* closer = windowCloser.get()) closer->SetActive(false);
}

bool DynamicPopupAd::IsVisible() const {
    const SimplePanel* panel = Panel();
    return panel != nullptr && panel->showing;
}

void DynamicPopupAd::Update() {
    const DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>();
    const IAdHost* host = manager != nullptr ? manager->Host() : nullptr;
    // Checked at each update because the badge popup can appear after the ad has opened. Once on,
    // the closer stays on until HideAd.
    if (IsVisible() && host != nullptr && host->BadgePopupShowing()) {
        if (engine::GameObject* closer = windowCloser.get()) closer->SetActive(true);
    }
}

void DynamicPopupAd::Visit_OnClick() {
    if (OpenURL* opener = openUrl.get()) {
        // Copied at the click, so an answer that came while the window was open is the one
        // launched.
        opener->pageTitle = loadedText;
        opener->URL = loadedSponsorURL;
        opener->Launch();
    }
}

void ExampleOfRendererBasedAd::StartUp() {
    // Must come before the base StartUp, which reaches ShowOnMaterial through the virtual
    // SetToDefaults and would find no mesh to draw on. A renderer already assigned is kept.
    if (!renderer) renderer = GetComponent<engine::MeshRenderer>();
    DynamicAd::StartUp();
}

void ExampleOfRendererBasedAd::ShowOnMaterial(const std::shared_ptr<engine::Texture2D>& texture) {
    if (engine::MeshRenderer* mesh = renderer.get()) mesh->material()->SetMainTexture(texture);
}

void ExampleOfRendererBasedAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    ShowOnMaterial(defaultMainImage);
}

void ExampleOfRendererBasedAd::SetMainTexture(std::shared_ptr<engine::Texture2D> texture) {
    DynamicAd::SetMainTexture(texture);
    ShowOnMaterial(texture);
}

void ExampleOfRendererBasedAd::AdClicked() {
    engine::Log::Info("CLick");
    OnInteract();
}

// Fills the window without showing it. The link rests in the opener, where VisitLink_OnClick finds
// it, until the next Set replaces it.
void ZTAdPopup::Set(std::shared_ptr<engine::Texture2D> texture, const std::string& text,
                    const std::string& url) {
    Show(zoomImage, texture);
    if (engine::Text* label = descLabel.get()) label->text = text;
    if (OpenURL* opener = openURL.get()) opener->URL = url;
}

void ZTAdPopup::ShowAd(std::shared_ptr<engine::Texture2D> texture, const std::string& text,
                       const std::string& url) {
    Set(std::move(texture), text, url);
    if (popupPanel) popupPanel->Show();
    const DynamicAdManager* manager = engine::SingleInstance<DynamicAdManager>();
    // Without a manager or host the window still opens, just with no dark layer behind it.
    if (IAdHost* host = manager != nullptr ? manager->Host() : nullptr) host->DarkenOverlay();
}

void ZTAdPopup::Hide() {
    if (popupPanel) popupPanel->Hide();
}

void ZTAdPopup::VisitLink_OnClick() {
    if (OpenURL* opener = openURL.get()) opener->Launch();
}

}  // namespace Corvane::Zentrio
