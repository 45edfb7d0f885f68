/*
 * Keeps a rock on screen in line with its logical rock. A step slides the object to a given cell
 * and applies the given state, while a reset or rewind reads cell and state back from the link and
 * does nothing without one. Fades wait in currentTask, which reset and rewind stop first so that a
 * late fade cannot undo what they show. The link should be set before Init, which places the rock
 * only when it has one.
 */
#include "world/view/DumbObject.h"

#include "engine/core/Transform.h"

namespace Assets::Scripts::GameWorld {

using namespace WumpetCommon::ThingTypes;

void DumbObject::Init() {
    gameManager.Find();
    movementTween = GetComponent<engine::PositionTween>();
    if (_logicalRock != nullptr)
        world::StandOnTile(*this, gameManager.get(), _logicalRock->X(), _logicalRock->Y());
}

void DumbObject::InstantChange() {
    if (_logicalRock == nullptr) return;
    world::StopIfRunning(currentTask);
    currentTask = {};
    if (auto* movement = movementTween.get()) {
        // Halts the slide before the rock is placed; a running tween would carry it off its cell
        // again.
        movement->SetEnabled(false);
        movement->ResetToBeginning();
    }
    world::StandOnTile(*this, gameManager.get(), _logicalRock->X(), _logicalRock->Y());
    if (auto* alpha = alphaTween.get()) alpha->PlayForward();
    const RockStates status = _logicalRock->Status().Status;
    ShowModel(status != RockStates::Submerged && status != RockStates::Destroyed);
}

void DumbObject::TransitionChange(int32_t targetX, int32_t targetY, const RockState& targetStatus) {
    if (auto* movement = movementTween.get()) {
        // Starts from wherever the object is now, so a slide begun during another does not jump.
        movement->from = transform().localPosition();
        movement->to = world::AboveTileLocal(gameManager.get(), targetX, targetY);
        movement->ResetToBeginning();
        movement->PlayForward();
    }
    switch (targetStatus.Status) {
        case RockStates::Submerged:
        case RockStates::Destroyed:
            ShowModel(false);
            break;
        case RockStates::Carried:
            currentTask = world::Later<DumbObject>(*this, 0.5f, [](DumbObject& self) {
                if (auto* alpha = self.alphaTween.get()) alpha->PlayReverse();
            });
            break;
        case RockStates::Sitting:
            // The model may have been hidden by an earlier state, so it is enabled before the
            // fade-in.
            ShowModel(true);
            currentTask = world::Later<DumbObject>(*this, 0.1f, [](DumbObject& self) {
                if (auto* alpha = self.alphaTween.get()) alpha->PlayForward();
            });
            break;
    }
}

void DumbObject::RewindChange(bool stepBack) {
    if (_logicalRock == nullptr) return;
    world::StopIfRunning(currentTask);
    currentTask = {};
    world::ReturnToTile(*this, movementTween.get(), gameManager.get(), _logicalRock->X(), _logicalRock->Y(),
                        stepBack);
    const RockStates status = _logicalRock->Status().Status;
    if (auto* alpha = alphaTween.get())
        status == RockStates::Carried ? alpha->PlayReverse() : alpha->PlayForward();
    ShowModel(status != RockStates::Submerged && status != RockStates::Destroyed);
}

void DumbObject::ShowModel(bool shown) {
    if (auto* model = mRenderer.get()) model->SetEnabled(shown);
}

}  // namespace Assets::Scripts::GameWorld
