/*
 * Runs a language list that one button opens and another closes. Awake wires the buttons and
 * registers a language listener; Choose closes the list and asks the translation service to
 * switch, while a language notice reaches ShowCurrent, which redraws the label and marks.
 */
#include "menus/screens/LanguageChooser.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Translation.h"

namespace menus {

void LanguageChooser::Awake() {
    if (auto* button = openButton.get()) engine::Bind(button->onClick, this, &LanguageChooser::Open);
    if (auto* button = closeButton.get()) engine::Bind(button->onClick, this, &LanguageChooser::Close);
    for (const Choice& choice : choices) {
        if (auto* button = choice.button.get())
            button->onClick.AddListener(this, [this, code = choice.code] { Choose(code); });
    }
    // The listener holds a Ref instead of this, so a call that finds the chooser gone does
    // nothing.
    const auto self = ref<LanguageChooser>();
    listener_ = engine::i18n::AddLanguageListener([self] {
        if (auto* chooser = self.get()) chooser->ShowCurrent();
    });
    if (auto* shown = list.get()) shown->SetActive(false);
    ShowCurrent();
}

void LanguageChooser::OnDestroy() {
    // Zero stands for no registration, so a second call, or one without Awake, removes nothing.
    if (listener_ != 0) engine::i18n::RemoveLanguageListener(listener_);
    listener_ = 0;
}

void LanguageChooser::Open() {
    if (auto* shown = list.get()) shown->SetActive(true);
}

void LanguageChooser::Close() {
    if (auto* shown = list.get()) shown->SetActive(false);
}

bool LanguageChooser::isOpen() const {
    const auto* shown = list.get();
    return shown != nullptr && shown->activeSelf();
}

void LanguageChooser::Choose(const std::string& code) {
    Close();
    if (code != engine::i18n::CurrentLanguage()) engine::i18n::ChooseLanguage(code);
}

void LanguageChooser::ShowCurrent() {
    const std::string& current = engine::i18n::CurrentLanguage();
    // If no available language matches, the label keeps its earlier text.
    for (const engine::i18n::LanguageChoice& language : engine::i18n::AvailableLanguages()) {
        if (language.code == current && shownName) shownName->text = language.name;
    }
    for (const Choice& choice : choices) {
        if (auto* mark = choice.mark.get()) mark->SetActive(choice.code == current);
    }
}

}  // namespace menus
