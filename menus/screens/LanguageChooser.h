#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace menus {

// The title screen's language control, for a grown-up: a small corner button naming the shown language
// opens a list with every language by its own name; choosing one shows the whole game in it at once and
// keeps it for the next start.
class LanguageChooser : public engine::Component {
public:
    struct Choice {
        std::string code;
        engine::Ref<engine::Button> button;
        // Shown beside the language that is shown now.
        engine::Ref<engine::GameObject> mark;
    };

    // Settings.
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Text> shownName;
    // Hidden until opened.
    engine::Ref<engine::GameObject> list;
    // Closes the list without a change.
    engine::Ref<engine::Button> closeButton;
    std::vector<Choice> choices;

    void Open();
    void Close();
    void Choose(const std::string& code);
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowCurrent();
    int listener_ = 0;
};

}  // namespace menus
