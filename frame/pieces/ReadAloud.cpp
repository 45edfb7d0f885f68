/*
 * Reads texts aloud through one shared narrator and lets UI components drive it. Whether texts are
 * read as they appear is a stored preference looked up afresh on each query, so the toggle and the
 * answers need no copy of it to keep in step. Automatic reading goes through Shown, which checks
 * the preference, and then Asked; a press on a speaker button goes straight to Asked. The speaker
 * buttons and the two-tap answers also depend on the voices being ready, which is polled because
 * it can change after the scene has started.
 */
#include "frame/pieces/ReadAloud.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Translation.h"
#include "engine/speech/Narrator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "frame/pieces/MusicCoordinator.h"

namespace menus {

namespace {

using engine::speech::Narrator;

// Fetches the narrator and hands it the music source as soon as a coordinator exists. While ducked
// is still unset each call tries again, so it does not matter whether the music or the first
// spoken text comes first.
Narrator* Voice() {
    Narrator* narrator = Narrator::Instance();
    if (narrator && !narrator->ducked) {
        if (MusicCoordinator* music = MusicCoordinator::Existing()) narrator->ducked = music->source;
    }
    return narrator;
}

}  // namespace

bool ReadAloud::IsOn() {
    return engine::PlayerPrefs::GetInt(kKey, 1) != 0;
}

void ReadAloud::SetOn(bool on) {
    engine::PlayerPrefs::SetInt(kKey, on ? 1 : 0);
    if (!on) Quiet();
}

engine::speech::SpeechLanguage ReadAloud::Language() {
    // The voice of the language the texts are shown in.
    return engine::i18n::CurrentLanguage() == "es" ? engine::speech::SpeechLanguage::Spanish
                                                   : engine::speech::SpeechLanguage::English;
}

void ReadAloud::Shown(const std::string& text) {
    if (IsOn()) Asked(text);
}

void ReadAloud::Asked(const std::string& text) {
    if (text.empty()) return;
    if (Narrator* narrator = Voice()) narrator->Speak(text, Language());
}

// Uses Existing rather than Instance: with no narrator there is nothing to stop, and none has to
// be made for it.
void ReadAloud::Quiet() {
    if (Narrator* narrator = Narrator::Existing()) narrator->Stop();
}

bool ReadAloud::Available() {
    // Asking makes the narrator, which starts opening the voices.
    Narrator* narrator = Voice();
    return narrator && narrator->voicesReady();
}

bool ReadAloud::ReadsAsShown() {
    return IsOn() && Available();
}

void SpeakerButton::Start() {
    if (button) {
        button->onClick.AddListener(this, [this] {
            if (text) ReadAloud::Asked(text());
        });
    }
    Refresh();
}

void SpeakerButton::Update() {
    Refresh();
}

void SpeakerButton::Refresh() {
    if (engine::Button* shown = button.get()) {
        const bool available = ReadAloud::Available();
        // Refresh runs every frame, so SetActive is called only when the state really changes.
        if (shown->gameObject().activeSelf() != available) shown->gameObject().SetActive(available);
    }
}

void ReadAloudToggle::OnInteract() {
    ReadAloud::SetOn(!ReadAloud::IsOn());
    RefreshLook();
}

void ReadAloudToggle::RefreshLook() {
    if (auto* image = GetComponent<engine::Image>()) image->sprite = ReadAloud::IsOn() ? onLook : offLook;
}

void ReadAloudToggle::Start() {
    if (auto* button = GetComponent<engine::Button>())
        engine::Bind(button->onClick, this, &ReadAloudToggle::OnInteract);
    // Shows the stored setting before the first press.
    RefreshLook();
}

void AnswerReader::Tap(int index) {
    if (index < 0 || index > 1) return;
    Answer& answer = answers[index];
    // With reading off or no voices the first tap falls into this branch and chooses at once;
    // otherwise only a second tap on the marked answer does.
    if (!ReadAloud::ReadsAsShown() || marked_ == index) {
        // The mark is cleared before choose runs, so whatever choose changes starts with nothing
        // marked.
        Mark(-1);
        if (answer.choose) answer.choose();
        return;
    }
    Mark(index);
    if (answer.caption) ReadAloud::Asked(answer.caption());
}

void AnswerReader::Mark(int index) {
    marked_ = index;
    // Keeps the caption as it was read, for Update to compare with the current one; -1 stores an
    // empty text and never indexes the array.
    markedCaption_ = index >= 0 && answers[index].caption ? answers[index].caption() : "";
    glow_ = 0.0f;
    Tint(0, 0.0f);
    Tint(1, 0.0f);
}

// A glow of 0 gives plain white, the art's own colours; a glow of 1 gives (1, 0.9, 0.35).
void AnswerReader::Tint(int index, float glow) {
    engine::Button* button = answers[index].button.get();
    auto* graphic = button ? button->GetComponent<engine::Graphic>() : nullptr;
    if (!graphic) return;
    // From the art's own colours toward a warm gold.
    graphic->color = {1.0f, 1.0f - 0.1f * glow, 1.0f - 0.65f * glow, 1.0f};
}

void AnswerReader::Update() {
    if (marked_ < 0) return;
    // The next turn's captions, or the marked answer gone: start over with nothing marked.
    const Answer& answer = answers[marked_];
    const bool shown = answer.button && answer.button->gameObject().activeInHierarchy();
    if (!shown || !answer.caption || answer.caption() != markedCaption_) {
        Mark(-1);
        return;
    }
    glow_ += engine::Time::unscaledDeltaTime();
    // The glow starts at 0.6 and swings between 0.2 and 1.0, one pulse taking about 1.26 s (2 pi /
    // 5) of real time.
    Tint(marked_, 0.6f + 0.4f * std::sin(glow_ * 5.0f));
}

}  // namespace menus
