#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/speech/SpeechService.h"

namespace engine::speech {

// Reads texts aloud on a voice of the mixer: the speech service synthesizes on its worker, this side plays
// each finished sentence as a clip on its own audio source, the next one as soon as the one before ends,
// and lowers a ducked source (the music) while speech sounds; a scene change stops it. One narrator lives
// for the whole run. On the
// headless backend the clips are synthesized and "played" by the source's clock, unheard.
class Narrator : public Component {
public:
    // Settings.
    // What the ducked source's mixer gain falls to while speech sounds.
    float duckGain = 0.5f;
    // How long the duck takes to go down or come back, in real seconds.
    float duckSeconds = 0.25f;
    // The source lowered while speech sounds (the music); none is fine.
    Ref<AudioSource> ducked;

    // The narrator, made on its own kept object when there is none.
    static Narrator* Instance();
    // The narrator if one exists.
    static Narrator* Existing();

    // Reads text: stops what is being read, then reads this. Empty text only stops.
    void Speak(const std::string& text, SpeechLanguage language);
    void Stop();

    // True while a text is being synthesized or any of it still sounds.
    bool speaking() const;
    // The voice data opened; false while they are still opening and when they are missing.
    bool voicesReady() const;
    bool voicesMissing() const;
    // The last text handed to speech, and its language.
    const std::string& lastSpoken() const { return lastText_; }
    SpeechLanguage lastLanguage() const { return lastLanguage_; }
    // Sentences handed to the source so far (over the whole run).
    int piecesPlayed() const { return piecesPlayed_; }
    // The gain the ducked source has now: 1 when nothing is read.
    float duckLevel() const { return duckLevel_; }
    AudioSource* voice() const { return voice_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakePieces();
    void PlayNext();
    void Duck();

    Ref<AudioSource> voice_;
    std::deque<std::shared_ptr<AudioClip>> queue_;
    std::uint64_t request_ = 0;
    bool awaitingLast_ = false;
    bool loggedMissing_ = false;
    std::string lastText_;
    SpeechLanguage lastLanguage_ = SpeechLanguage::English;
    int piecesPlayed_ = 0;
    float duckLevel_ = 1.0f;
};

}  // namespace engine::speech
