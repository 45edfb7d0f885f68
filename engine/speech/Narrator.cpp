/*
 * Drives speech from the frame loop: Speak hands a text to the speech service, then Update
 * collects finished sentences into a queue, starts the next clip when the source is idle and moves
 * the ducked source's gain. request_ tells the current text's pieces from older ones, and
 * awaitingLast_ stays set until the piece marked last arrives. Stop resets both and empties the
 * queue, so a new text or scene starts from silence.
 */
#include "engine/speech/Narrator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"

namespace engine::speech {

Narrator* Narrator::Existing() {
    return SingleInstance<Narrator>();
}

Narrator* Narrator::Instance() {
    if (Narrator* narrator = Existing()) return narrator;
    GameObject* object = GameObject::Create("Narrator");
    object->AddComponent<AudioSource>();
    object->AddComponent<Narrator>();
    return Existing();
}

void Narrator::Awake() {
    // A duplicate leaves here, before it can add a scene listener of its own.
    if (!KeepSingleInstance(*this)) return;
    voice_ = GetComponent<AudioSource>();
    if (!voice_) voice_ = gameObject().AddComponent<AudioSource>();
    // What was on the screen is gone with its scene; the new scene's texts are read from its Start on.
    SceneManager::sceneLoaded().AddListener(this, [this](Scene&) { Stop(); });
    // Opening the voices takes a moment; start now so the first text does not wait for it.
    SpeechService::Shared();
}

void Narrator::OnDestroy() {
    // A duplicate being destroyed must not cut off what the surviving narrator reads.
    if (Existing() == this) SpeechService::Shared().Cancel();
    if (AudioSource* music = ducked.get()) music->gainScale = 1.0f;
}

void Narrator::Speak(const std::string& text, SpeechLanguage language) {
    Stop();
    lastText_ = text;
    lastLanguage_ = language;
    if (text.empty() || voicesMissing()) return;
    request_ = SpeechService::Shared().Speak(text, language);
    awaitingLast_ = true;
}

void Narrator::Stop() {
    if (awaitingLast_) SpeechService::Shared().Cancel();
    awaitingLast_ = false;
    request_ = 0;
    queue_.clear();
    if (AudioSource* source = voice_.get()) source->Stop();
}

bool Narrator::speaking() const {
    const AudioSource* source = voice_.get();
    // Waiting for the last piece counts as speaking, so the music does not rise in a gap where the
    // next sentence is still being made.
    return awaitingLast_ || !queue_.empty() || (source && source->isPlaying());
}

bool Narrator::voicesReady() const {
    return SpeechService::Shared().state() == SpeechService::State::Ready;
}

bool Narrator::voicesMissing() const {
    return SpeechService::Shared().state() == SpeechService::State::Missing;
}

void Narrator::Update() {
    if (voicesMissing() && !loggedMissing_) {
        loggedMissing_ = true;
        Log::Warning("Speech: no voice data (" + SpeechService::Shared().missingReason() +
                     "); texts are not read aloud");
    }
    // In this order a piece that has just arrived can start in the same frame, and the duck sees
    // the result.
    TakePieces();
    PlayNext();
    Duck();
}

void Narrator::TakePieces() {
    if (!awaitingLast_) return;
    while (auto piece = SpeechService::Shared().TakePiece()) {
        if (piece->request != request_) continue;
        // An empty piece adds no clip, but its last flag below still ends the wait.
        if (!piece->samples.empty()) {
            queue_.push_back(
                AudioClip::FromSamples("Speech", std::move(piece->samples), 1, piece->frequency));
        }
        if (piece->last) {
            awaitingLast_ = false;
            break;
        }
    }
}

void Narrator::PlayNext() {
    AudioSource* source = voice_.get();
    if (!source || queue_.empty() || source->isPlaying()) return;
    source->clip = std::move(queue_.front());
    queue_.pop_front();
    source->Play();
    ++piecesPlayed_;
}

void Narrator::Duck() {
    const float target = speaking() ? duckGain : 1.0f;
    // The step covers the whole way from 1 to duckGain in duckSeconds. With 0.5 and 0.25 s, a 0.05
    // s frame moves 0.05 * 0.5 / 0.25 = 0.1, so the duck takes five frames.
    const float step =
        duckSeconds > 0.0f ? Time::unscaledDeltaTime() * (1.0f - duckGain) / duckSeconds : 1.0f;
    if (duckLevel_ < target)
        duckLevel_ = std::min(target, duckLevel_ + step);
    else
        duckLevel_ = std::max(target, duckLevel_ - step);
    if (AudioSource* music = ducked.get()) music->gainScale = duckLevel_;
}

}  // namespace engine::speech
