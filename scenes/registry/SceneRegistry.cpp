/*
 * Runs the registration function of each template set, scene and the overlay, then that of the
 * tile verbs.
 */
#include "scenes/registry/SceneRegistry.h"

#include "level/script/TileVerbs.h"
#include "scenes/certificate/CertificateScene.h"
#include "scenes/chooser/ChooserScene.h"
#include "scenes/overlay/OverlayScene.h"
#include "scenes/playlevel/PlayLevelScene.h"
#include "scenes/templates/FrameTemplates.h"
#include "scenes/templates/WorldTemplates.h"
#include "scenes/test/TestScene.h"
#include "scenes/winscreen/WinScreenScene.h"

namespace scenes {

void RegisterAll() {
    // Templates go first, so they are already in place when the scenes' own registration functions
    // run.
    templates::RegisterWorldTemplates();
    templates::RegisterFrameTemplates();
    chooser::RegisterChooserScene();
    playlevel::RegisterPlayLevelScene();
    certificate::RegisterCertificateScene();
    winscreen::RegisterWinScreenScene();
    test::RegisterTestScene();
    overlay::RegisterOverlay();
    level::RegisterTileVerbs();
}

}  // namespace scenes
