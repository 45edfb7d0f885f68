#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/localization/LocalizationData.h"

namespace Corvane::Zentrio {

class CZTLocalizedText;

// The overlay's texts in English and Spanish, from the text resource "CZTLocalizationFile". The shown
// language is English after every start; only SetGameLanguage changes it.
class CZTLocalizationManager : public engine::Component {
public:
    static constexpr const char* kFileName = "CZTLocalizationFile";

    // The overlay's canvas whose localized texts are managed (setting).
    engine::Ref<engine::GameObject> canvas;
    std::vector<engine::Ref<CZTLocalizedText>> allTextObjects;
    std::map<std::string, std::array<std::string, 2>, std::less<>> localizedText;
    bool isReady = false;
    std::string missingTextString = "Localized text not found";

    Language GameLanguage() const { return _shownLanguage; }

    std::string GetLocalizedValue(std::string_view key) const;
    // 1 shows Spanish, anything else English; stored under "Language", and every managed text is rewritten.
    void SetGameLanguage(int currentLanguage);
    void LoadLocalizedText(const std::string& fileName);
    void GetAllTextObjects();
    void SetAllTextObjects();
    bool GetIsReady() const { return isReady; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Shows the game's language: Spanish for "es", English for every other.
    void FollowGameLanguage();

    Language _shownLanguage = Language::ENGLISH;
    int gameLanguageListener_ = 0;
};

}  // namespace Corvane::Zentrio
