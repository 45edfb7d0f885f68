#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/widgets/Panels.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace Corvane::Zentrio {

// The one door between the game and anything that leaves it (a web page, an e-mail, an account): a sum
// written in words whose answer must be typed. A child who cannot read yet does not get through by
// chance; a grown-up does in seconds.
class ParentGate : public engine::Component {
public:
    engine::Ref<SimplePanel> panel;
    engine::Ref<engine::Text> questionLabel;
    engine::Ref<engine::Text> wrongLabel;
    engine::Ref<engine::InputField> answerField;

    // Run-time state: the answer of the sum shown, and what passing the gate does.
    int expectedAnswer = 0;
    std::function<void()> onPassed;

    // Shows the gate; `passed` runs only once the right answer is given. Without a gate nothing runs and
    // one log line says so. Answers whether the gate was shown.
    static bool Ask(std::function<void()> passed);

    void Open(std::function<void()> passed);
    // The OK button and the answer field's submit.
    void Answer_OnClick();
    void Cancel_OnClick();
    bool Showing() const { return panel && panel->showing; }

    // "seven plus five" (or "siete más cinco" when Spanish is shown); the words of 0 to 20 only.
    static std::string SumInWords(int a, int b, bool spanish);

    void Awake() override;
    void Start() override;

private:
    void NewQuestion();
    void Close();
};

}  // namespace Corvane::Zentrio
