/*
 * Keeps labels in the shown language: a component beside each label stores a function that builds
 * its words and runs it again when the language changes. Localize sets that function, starts
 * following and writes the words at once; Reshape wraps the function already stored, and
 * ShowVerbatim clears it.
 */
#include "engine/i18n/LocalizedText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/i18n/Translation.h"
#include "engine/ui/Text.h"

namespace engine::i18n {

// Followed from the moment the words are given, not from Awake: a label on an object that is not shown yet
// must still be right when it first shows.
void LocalizedText::Follow() {
    if (listener_ != 0) return;
    // Checks a ref instead of capturing `this`, so a call that finds the component gone does
    // nothing.
    listener_ = AddLanguageListener([self = ref<LocalizedText>()] {
        if (LocalizedText* alive = self.get()) alive->Refresh();
    });
}

LocalizedText::~LocalizedText() {
    if (listener_ != 0) RemoveLanguageListener(listener_);
}

void LocalizedText::Refresh() {
    if (!compose) return;
    if (Text* label = GetComponent<Text>()) label->text = compose();
}

void Localize(Text& label, std::function<std::string()> compose) {
    LocalizedText* words = label.GetComponent<LocalizedText>();
    if (words == nullptr) words = label.gameObject().AddComponent<LocalizedText>();
    words->compose = std::move(compose);
    words->Follow();
    words->Refresh();
}

void Localize(Text& label, std::string msgid, std::string context) {
    Localize(label,
             [msgid = std::move(msgid), context = std::move(context)] { return TrCtx(context, msgid); });
}

void Reshape(Text& label, std::function<std::string(const std::string&)> change) {
    LocalizedText* words = label.GetComponent<LocalizedText>();
    if (words == nullptr || !words->compose) {
        label.text = change(label.text);
        return;
    }
    // Wrappers nest: after two Reshape calls the base text is built, then the first change is
    // applied, then the second.
    words->compose = [before = std::move(words->compose), change = std::move(change)] {
        return change(before());
    };
    words->Refresh();
}

void ShowVerbatim(Text& label, std::string words) {
    // The listener stays registered, but Refresh returns early without a function.
    if (LocalizedText* localized = label.GetComponent<LocalizedText>()) localized->compose = nullptr;
    label.text = std::move(words);
}

}  // namespace engine::i18n
