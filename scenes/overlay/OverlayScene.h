#pragma once

#include <vector>

namespace engine {
class GameObject;
class Graphic;
class Transform;
}  // namespace engine

namespace Corvane::Zentrio {
class ZentrioLayerAd;
}

// The account overlay as the game places it: one template, made in every scene through the scene-loaded
// notification; the first instance survives scene changes and every later copy destroys itself.
namespace scenes::overlay {

inline constexpr const char* kOverlayTemplate = "Overlay/ZentrioOverlay";
// The slot of the menu's tray ad and of the overlay's full-screen ad.
inline constexpr const char* kTraySlot = "wumpets-menu";
inline constexpr const char* kFullscreenSlot = "wumpets-fullscreen";
// Seconds of real time before a menu's tray ads slide out.
inline constexpr float kTrayDelay = 2.0f;

// Registers the template and makes it in every scene that loads; in the menu it adds the tray ads, in
// the certificate scene the e-mail button, each on a canvas of the scene's own.
void RegisterOverlay();

// Makes the overlay (what the template makes). A copy made while an overlay lives is a bare root that
// destroys itself at the end of the frame.
engine::GameObject* BuildOverlay();

// The menu's tray ads under `canvas` (a screen-space canvas scaled from 1920 x 1080), handed to the ad
// manager; they stay hidden until a picture for their slot has loaded.
std::vector<Corvane::Zentrio::ZentrioLayerAd*> BuildTrayAds(engine::Transform& canvas);

// The overlay's main button keeps off a screen of the game's own: while the cover takes touches (a fader
// showing a title card or a fade, a how-to slide's blocker, the win panel), or while `scene` (an object of
// a scene that is a cover all of its own, like the end scene) lives.
void KeepMainButtonOff(engine::Graphic& cover);
void KeepMainButtonOff(engine::GameObject& scene);

// The certificate scene's "EmailCertificateButton" under `canvas`: it asks the overlay to e-mail the
// certificate (ZentrioUIManager::EmailCertificate).
engine::GameObject* BuildEmailCertificateButton(engine::Transform& canvas);

}  // namespace scenes::overlay
