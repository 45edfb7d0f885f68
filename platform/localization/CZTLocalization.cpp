/*
 * Fills the overlay's labels with English or Spanish text looked up by key. The manager gathers
 * the labels under its canvas and loads the table in Awake, then writes the labels in Start and
 * again on each change of the game's language. Labels fetch their own text: SetText asks the
 * shared manager for the value and the language, so the table has to be loaded before labels are
 * written.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/i18n/Translation.h"
#include "engine/os/DeviceLanguage.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "platform/localization/CZTLocalizedText.h"
#include "platform/user/CurrentZentrian.h"

namespace Corvane::Zentrio {

using engine::Log;

void CZTLocalizationManager::Awake() {
    if (!engine::ClaimSingleInstance(*this)) {
        engine::Destroy(&gameObject());
        return;
    }
    GetAllTextObjects();
    // The stored value follows the device while the labels start in English, so the two can differ
    // until SetGameLanguage writes both.
    engine::PlayerPrefs::SetInt("Language", engine::os::DeviceLanguage() == "es" ? 1 : 0);
    _shownLanguage = Language::ENGLISH;
    LoadLocalizedText(kFileName);
}

void CZTLocalizationManager::Start() {
    SetAllTextObjects();
    // The overlay shows the language the player's game is in, and follows when a grown-up changes it. An
    // English game leaves "Language" as the device set it.
    if (engine::SingleInstance<CZTLocalizationManager>() != this) return;
    if (engine::i18n::CurrentLanguage() != "en") FollowGameLanguage();
    // The callback goes through a Ref, so a call that comes after the manager is gone does
    // nothing. The returned id is kept for OnDestroy, where 0 means nothing was registered.
    gameLanguageListener_ = engine::i18n::AddLanguageListener([self = ref<CZTLocalizationManager>()] {
        if (CZTLocalizationManager* alive = self.get()) alive->FollowGameLanguage();
    });
}

void CZTLocalizationManager::FollowGameLanguage() {
    SetGameLanguage(engine::i18n::CurrentLanguage() == "es" ? 1 : 0);
}

void CZTLocalizationManager::OnDestroy() {
    if (gameLanguageListener_ != 0) engine::i18n::RemoveLanguageListener(gameLanguageListener_);
    gameLanguageListener_ = 0;
}

void CZTLocalizationManager::GetAllTextObjects() {
    // The list is a snapshot: a label put under the canvas later is not rewritten on a language
    // change until this runs again.
    allTextObjects.clear();
    if (engine::GameObject* root = canvas.get()) {
        for (CZTLocalizedText* text : root->GetComponentsInChildren<CZTLocalizedText>())
            allTextObjects.push_back(text);
    }
}

void CZTLocalizationManager::SetAllTextObjects() {
    for (const auto& text : allTextObjects) {
        if (CZTLocalizedText* alive = text.get()) alive->SetText();
    }
}

std::string CZTLocalizationManager::GetLocalizedValue(std::string_view key) const {
    auto it = localizedText.find(key);
    if (it == localizedText.end()) return missingTextString;
    // The enum value is the array index, so it must match the English, Spanish order in which
    // LoadLocalizedText stores the texts.
    return it->second[static_cast<std::size_t>(_shownLanguage)];
}

void CZTLocalizationManager::SetGameLanguage(int currentLanguage) {
    CZTLocalizationManager* shared = engine::SingleInstance<CZTLocalizationManager>();
    if (shared == nullptr) shared = this;
    shared->_shownLanguage = currentLanguage == 1 ? Language::SPANISH : Language::ENGLISH;
    engine::PlayerPrefs::SetInt("Language", static_cast<int>(shared->_shownLanguage));
    shared->SetAllTextObjects();
}

void CZTLocalizationManager::LoadLocalizedText(const std::string& fileName) {
    // Cleared before loading, so after a failed load each lookup answers missingTextString.
    localizedText.clear();
    auto asset = engine::Resources::TryLoad<engine::TextAsset>(fileName);
    if (asset == nullptr) {
        // An unusable file (a folder, a pipe, too large) was already named with its reason.
        if (!engine::ResourceFiles::Refused<engine::TextAsset>(fileName)) Log::Error("Cannot find file!");
    } else {
        std::string why;
        auto data = ParseLocalizationData(asset->text, why);
        if (!data) {
            Log::Error("CZTLocalizationManager: " + fileName + " not read: " + why);
        } else {
            for (LocalizationItem& item : data->items) {
                if (localizedText.contains(item.Key)) {
                    Log::Error(item.Key);
                    Log::Error("An item with the same key has already been added; the first texts are kept");
                    continue;
                }
                localizedText.emplace(
                    item.Key, std::array<std::string, 2>{std::move(item.English), std::move(item.Spanish)});
            }
        }
        Log::Info("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    }
    // Set on failure too: it tells that loading has ended, not that there are entries.
    isReady = true;
}

void CZTLocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    SetText();
}

void CZTLocalizedText::SetText() {
    // Returning here also skips the font size and position below.
    if (suppress) return;
    CZTLocalizationManager* manager = engine::SingleInstance<CZTLocalizationManager>();
    const std::string value =
        manager != nullptr ? manager->GetLocalizedValue(key) : "Localized text not found";
    engine::Text* label = GetComponent<engine::Text>();
    // An empty translation leaves the label's present text standing.
    if (label != nullptr && !value.empty()) label->text = value;
    if (label != nullptr && (key == "Email1" || key == "Email2")) {
        const std::string placeholder = "{address}";
        // The search resumes behind the inserted address, so the address itself is not searched
        // again. With the placeholder at 8 and an address of 20 characters, it goes on at 28.
        for (std::size_t at = label->text.find(placeholder); at != std::string::npos;
             at = label->text.find(placeholder, at + CurrentZentrian::emailAddr.size())) {
            label->text.replace(at, placeholder.size(), CurrentZentrian::emailAddr);
        }
    }
    const bool english = manager == nullptr || manager->GameLanguage() == Language::ENGLISH;
    if (isSized && label != nullptr) label->fontSize = english ? englishSize : spanishSize;
    if (isChangedPosition) {
        const engine::Vector2 at = english ? englishPosition : spanishPosition;
        transform().SetLocalPosition(engine::Vector3{at.x, at.y, 0.0f});
    }
}

}  // namespace Corvane::Zentrio
