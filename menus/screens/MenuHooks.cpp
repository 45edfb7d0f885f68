/*
 * Passes the menu screens' requests straight on to the code that does the work. The fades go to
 * the FaderPanel behind the reference, read afresh at each call, so an empty reference is skipped;
 * the music and telemetry calls are static and need no object.
 */
#include "menus/screens/MenuHooks.h"

#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/MusicCoordinator.h"
#include "puzzle/recording/EventRecorder.h"

namespace menus {

void FadeSetToBlack(const engine::Ref<FaderPanel>& fader) {
    if (FaderPanel* panel = fader.get()) panel->SetToBlack();
}

void FadeIn(const engine::Ref<FaderPanel>& fader, float duration) {
    if (FaderPanel* panel = fader.get()) panel->FadeIn(duration);
}

void FadeToBlack(const engine::Ref<FaderPanel>& fader, float duration) {
    if (FaderPanel* panel = fader.get()) panel->FadeToBlack(duration);
}

void MusicSetupOnNewScene() {
    MusicCoordinator::SetupOnNewScene();
}

void MusicChangePitch(float pitch) {
    MusicCoordinator::ChangePitch(pitch);
}

void RecordCertificateEmailed() {
    telemetry::EventRecorder::Record_CertificateEmailed(false);
}

}  // namespace menus
