#pragma once

#include "engine/core/Ref.h"

namespace menus {

class FaderPanel;

// The menu screens' calls into the scene fader, the music player and telemetry. The fader calls are
// harmless when the scene has no fader.
void FadeSetToBlack(const engine::Ref<FaderPanel>& fader);
void FadeIn(const engine::Ref<FaderPanel>& fader, float duration);
void FadeToBlack(const engine::Ref<FaderPanel>& fader, float duration);
void MusicSetupOnNewScene();
void MusicChangePitch(float pitch);
// The telemetry event of a shared certificate (accepted and dropped in this game).
void RecordCertificateEmailed();

}  // namespace menus
