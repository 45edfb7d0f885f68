#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/speech/SpeechService.h"
#include "engine/ui/Button.h"

namespace menus {

// What a child hears: every text meant for them is read aloud as it appears while read-aloud is on, and
// again whenever they press a speaker button. A grown-up switches the reading on appearance off and on
// with the title screen's speaker toggle; the speaker buttons keep working either way, since a child who
// presses one is asking.
class ReadAloud {
public:
    // Stored 1 (read texts as they appear) or 0; absent counts as 1, also after the first chapter: a child
    // who cannot read yet still cannot ten levels later, and the toggle is one tap for a grown-up.
    static constexpr const char* kKey = "ReadAloud";

    static bool IsOn();
    static void SetOn(bool on);
    // The language the texts are read in: the language the game shows them in.
    static engine::speech::SpeechLanguage Language();
    // A text has appeared: read it when read-aloud is on. A new text cuts off the one being read.
    static void Shown(const std::string& text);
    // The child asked to hear a text (a speaker button, the first tap on an answer).
    static void Asked(const std::string& text);
    // Stops reading.
    static void Quiet();
    // The voices are there: speaker buttons show, answers take two taps.
    static bool Available();
    // Read-aloud is on and the voices are there: texts are read as they appear, and an answer's first tap
    // reads it while the second chooses it.
    static bool ReadsAsShown();
};

// A speaker button: shown only while there are voices to read with; a press reads `text()` again.
// Sits on an always-active holder whose only child is the button, so that it can hide the button.
class SpeakerButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    std::function<std::string()> text;

    void Start() override;
    void Update() override;

private:
    void Refresh();
};

// The title screen's speaker toggle: a press switches read-aloud off or on (stored under ReadAloud::kKey)
// and the button shows which; off stops what is being read.
class ReadAloudToggle : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> onLook, offLook;

    void OnInteract();
    void RefreshLook();
    void Start() override;
};

// The answers of a dialogue when read-aloud is on: the first tap on an answer reads it and marks it (it
// glows, pulsing gold, and the other goes back to plain), a tap on the glowing answer chooses it. Without
// read-aloud or voices, one tap chooses, as before. A new pair of captions clears the mark.
class AnswerReader : public engine::Component {
public:
    struct Answer {
        engine::Ref<engine::Button> button;
        std::function<std::string()> caption;
        std::function<void()> choose;
    };
    Answer answers[2];

    // A tap on answer 0 or 1.
    void Tap(int index);
    // The answer marked by a first tap, or -1.
    int marked() const { return marked_; }

    void Update() override;

private:
    void Mark(int index);
    void Tint(int index, float glow);

    int marked_ = -1;
    std::string markedCaption_;
    float glow_ = 0.0f;
};

}  // namespace menus
