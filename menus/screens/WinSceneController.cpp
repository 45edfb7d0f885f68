/*
 * Plays the end scene's tweens in a timed chain and leaves the scene by running the circle
 * backwards. Start launches the chain as a coroutine; both ways out share CloseAndLoad and differ
 * only in the scene index.
 */
#include "menus/screens/WinSceneController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/ScaleTween.h"
#include "frame/pieces/SceneNames.h"
#include "frame/task/Task.h"
#include "menus/screens/TweenSize.h"

namespace menus {

namespace {
template <class TweenT>
void Forward(const engine::Ref<TweenT>& tween) {
    // A missing tween is skipped, and the waits around it stay the same.
    if (TweenT* shown = tween.get()) shown->PlayForward();
}
}  // namespace

void WinSceneController::Start() {
    engine::Log::Info("Menu: WinScreen plays its closing sequence");
    StartCoroutine(Closing());
}

engine::Routine WinSceneController::Closing() {
    // The waits add up: circle at 1.0 s, "The End" at 1.7 s, closing words at 3.7 s, the ways on
    // at 4.7 s.
    co_await engine::WaitSeconds{1.0f};
    Forward(invertedCircleTween);
    co_await engine::WaitSeconds{0.7f};
    Forward(theEndTween);
    co_await engine::WaitSeconds{2.0f};
    Forward(greatJorbTween);
    Forward(thePointTtween);
    co_await engine::WaitSeconds{1.0f};
    Forward(learnMoreTween);
    Forward(learnMoreTextTween);
    Forward(menuTween);
}

void WinSceneController::ReturnToMenu() {
    CloseAndLoad(scene_names::kLevelChooser.buildIndex);
}

void WinSceneController::GoToCertificate() {
    CloseAndLoad(scene_names::kCertificate.buildIndex);
}

void WinSceneController::CloseAndLoad(int buildIndex) {
    if (TweenSize* circle = invertedCircleTween.get()) circle->PlayReverse();
    // The index is captured by value because the call runs after this method has returned.
    world::Task::DeferredCall(2.0f, [buildIndex] { engine::SceneManager::LoadScene(buildIndex); });
}

}  // namespace menus
