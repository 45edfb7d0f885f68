#pragma once

#include "engine/core/Ref.h"

namespace menus {

class FaderPanel;

// The menu screens' calls into the scene fader and the music player. Each is harmless when the scene
// has no fader or no music.
void FadeSetToBlack(const engine::Ref<FaderPanel>& fader);
void FadeIn(const engine::Ref<FaderPanel>& fader, float duration);
void FadeToBlack(const engine::Ref<FaderPanel>& fader, float duration);
void MusicSetupOnNewScene();
void MusicChangePitch(float pitch);
// The telemetry event of a shared certificate (accepted and dropped in this game).
void RecordCertificateEmailed();

}  // namespace menus
