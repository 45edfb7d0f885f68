#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace engine::i18n {

// Sits beside a text label and writes its words in the shown language: when it is given them and again
// after every change of language, so switching redraws every label at once.
class LocalizedText : public Component {
public:
    // Builds the label's words in the current language (from Tr, TrCtx, FormatText).
    std::function<std::string()> compose;

    void Refresh();
    // Starts rewriting the label after every change of language (once is enough; Localize does it).
    void Follow();

    ~LocalizedText() override;

private:
    int listener_ = 0;
};

// The label shows `msgid` (with its context) translated, now and after every change of language.
void Localize(Text& label, std::string msgid, std::string context = {});
// The label shows what `compose` builds, now and after every change of language.
void Localize(Text& label, std::function<std::string()> compose);
// The label shows `change` applied to the words it shows now (a format filled in), again after every
// change of language when those words follow the language.
void Reshape(Text& label, std::function<std::string(const std::string&)> change);
// The label shows `words` as they are (a name typed by the player): a change of language leaves it.
void ShowVerbatim(Text& label, std::string words);

}  // namespace engine::i18n
