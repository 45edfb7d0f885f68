/*
 * Builds a canvas with a shaded strip and a label, and shows it when PlayerPrefs reports progress
 * that is not stored. Ensure makes the objects with the strip hidden and claims the single
 * instance, which later calls find again. Update then asks PlayerPrefs on each call until there is
 * something to tell, and from then on only counts down to hiding the strip.
 */
#include "app/game/SaveProblemBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilding.h"

namespace app::game {

namespace {
constexpr engine::Color kShade{0.12f, 0.12f, 0.14f, 0.88f};
constexpr engine::Color kInk{1.0f, 0.93f, 0.75f, 1.0f};
}  // namespace

SaveProblemBanner& SaveProblemBanner::Ensure() {
    if (SaveProblemBanner* banner = engine::SingleInstance<SaveProblemBanner>()) return *banner;
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("SaveProblemBanner");
    engine::DontDestroyOnLoad(root);
    // Over the game's screens, under the grown-up overlay's own windows; at the bottom edge, clear of the
    // signs and buttons at the top.
    root->AddComponent<engine::Canvas>()->sortingOrder = 900;
    root->AddComponent<engine::CanvasScaler>();
    engine::GameObject* strip =
        engine::ui::Element(root->transform(), "Strip",
                            {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {680.0f, 22.0f}});
    strip->AddComponent<engine::Image>()->color = kShade;
    engine::GameObject* text = engine::ui::Element(strip->transform(), "Text", engine::ui::Fill(2.0f));
    auto* label = text->AddComponent<engine::Text>();
    label->fontSize = 14;
    label->color = kInk;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Only the strip is hidden. The banner component sits on the root, which stays active while it
    // waits for a problem.
    strip->SetActive(false);
    SaveProblemBanner* banner = root->AddComponent<SaveProblemBanner>([&](SaveProblemBanner& made) {
        made.strip = strip;
        made.label = label;
    });
    engine::ClaimSingleInstance(*banner);
    return *banner;
}

void SaveProblemBanner::AtSceneStart() {
    // The refused progress is retried first, so the good copy is refreshed after that attempt and
    // not before it.
    engine::PlayerPrefs::SaveUnsaved();
    engine::PlayerPrefs::KeepGoodCopy();
    Ensure();
}

void SaveProblemBanner::Update() {
    // shown_ is never set back, so a later problem does not bring the strip up again. The
    // activeSelf test lets the strip be switched off once although left_ keeps falling.
    if (shown_) {
        // Unscaled: a win slows the game's clock while it celebrates.
        left_ -= engine::Time::unscaledDeltaTime();
        if (left_ <= 0.0f && strip != nullptr && strip->activeSelf()) strip->SetActive(false);
        return;
    }
    const bool inMemory = engine::PlayerPrefs::InMemoryOnly();
    if (!inMemory && !engine::PlayerPrefs::HasUnsaved()) return;
    shown_ = true;
    left_ = kShownSeconds;
    // Memory-only comes first: there the other two texts would promise a later save.
    const std::string_view text = inMemory                                    ? kInMemoryText
                                  : engine::PlayerPrefs::UnsavedForFullDisk() ? kFullDiskText
                                                                              : kOtherText;
    if (label != nullptr) engine::i18n::Localize(*label, std::string(text));
    if (strip != nullptr) strip->SetActive(true);
}

}  // namespace app::game
