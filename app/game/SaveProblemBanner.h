#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/i18n/Translation.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace app::game {

// A slim strip at the bottom of the screen, for the grown-up, saying once per run that progress is kept
// only in memory: the settings could not be stored (mostly: the disk is full), or their file cannot be
// used at all. It watches PlayerPrefs and leaves after a few seconds; refused progress is stored again at
// every scene start.
class SaveProblemBanner : public engine::Component {
public:
    static constexpr float kShownSeconds = 8.0f;
    // In English; the banner shows them in the game's language.
    static constexpr std::string_view kFullDiskText =
        // TRANSLATORS: a small note for the parent at the bottom of the screen; keep it about as short.
        engine::i18n::N_("Progress can't be saved: the disk is full. Free some space and it will be saved.");
    static constexpr std::string_view kOtherText =
        engine::i18n::N_("Progress can't be saved right now; it will be tried again.");
    static constexpr std::string_view kInMemoryText =
        engine::i18n::N_("Progress can't be saved on this device: it lasts only until the game closes.");

    // Makes the banner's object once, kept across scenes; answers its banner.
    static SaveProblemBanner& Ensure();
    // For every scene start: stores the progress a full disk refused earlier, refreshes the settings'
    // last good copy and makes sure the banner watches.
    static void AtSceneStart();

    void Update() override;

    engine::GameObject* strip = nullptr;
    engine::Text* label = nullptr;

private:
    bool shown_ = false;
    float left_ = 0.0f;
};

}  // namespace app::game
