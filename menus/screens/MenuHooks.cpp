#include "menus/screens/MenuHooks.h"

#if __has_include("menus/frame/FaderPanel.h")
#include "menus/frame/FaderPanel.h"
#define WUMPETS_MENUS_HAVE_FADER 1
#endif
#if __has_include("menus/frame/MusicCoordinator.h")
#include "menus/frame/MusicCoordinator.h"
#define WUMPETS_MENUS_HAVE_MUSIC 1
#endif

#if __has_include("telemetry/recording/EventRecorder.h")
#include "telemetry/recording/EventRecorder.h"
#define WUMPETS_MENUS_HAVE_RECORDER 1
#endif

namespace menus {

#if defined(WUMPETS_MENUS_HAVE_RECORDER)
void RecordCertificateEmailed() {
    telemetry::EventRecorder::Record_CertificateEmailed(false);
}
#else
void RecordCertificateEmailed() {}
#endif

#if defined(WUMPETS_MENUS_HAVE_FADER)
void FadeSetToBlack(const engine::Ref<FaderPanel>& fader) {
    if (FaderPanel* panel = fader.get()) panel->SetToBlack();
}
void FadeIn(const engine::Ref<FaderPanel>& fader, float duration) {
    if (FaderPanel* panel = fader.get()) panel->FadeIn(duration);
}
void FadeToBlack(const engine::Ref<FaderPanel>& fader, float duration) {
    if (FaderPanel* panel = fader.get()) panel->FadeToBlack(duration);
}
#else
void FadeSetToBlack(const engine::Ref<FaderPanel>&) {}
void FadeIn(const engine::Ref<FaderPanel>&, float) {}
void FadeToBlack(const engine::Ref<FaderPanel>&, float) {}
#endif

#if defined(WUMPETS_MENUS_HAVE_MUSIC)
void MusicSetupOnNewScene() {
    MusicCoordinator::SetupOnNewScene();
}
void MusicChangePitch(float pitch) {
    MusicCoordinator::ChangePitch(pitch);
}
#else
void MusicSetupOnNewScene() {}
void MusicChangePitch(float) {}
#endif

}  // namespace menus
