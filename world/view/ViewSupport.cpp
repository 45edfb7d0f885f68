/*
 * Shared helpers that let the views find the level controller, stand on its cells, and play sounds
 * and effects. A view finds the controller through GridLink and passes the result to the placement
 * functions, which work in the level root's local space. Missing controllers, tweens, clips and
 * templates are tolerated, so callers need no checks of their own.
 */
#include "world/view/ViewSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "world/view/ILevelGrid.h"

namespace world {

ILevelGrid* FindLevelGrid() {
    engine::GameObject* found = engine::GameObject::Find("GameManager");
    return found != nullptr ? found->GetComponent<ILevelGrid>() : nullptr;
}

void GridLink::Find() {
    Set(FindLevelGrid());
}

// The reference tracks engine components, so the interface is cast across to its component side; a
// grid that is not a component leaves the link empty.
void GridLink::Set(ILevelGrid* grid) {
    component_ = dynamic_cast<engine::Component*>(grid);
}

ILevelGrid* GridLink::get() const {
    return dynamic_cast<ILevelGrid*>(component_.get());
}

engine::Vector3 AboveTileLocal(const ILevelGrid* grid, int x, int y) {
    if (grid == nullptr) return {};
    const engine::Vector3 world = grid->GetAboveTilePositionFromCoord(x, y);
    const engine::Transform* base = grid->LevelBase();
    return base != nullptr ? base->InverseTransformPoint(world) : world;
}

void StandOnTile(engine::Component& view, const ILevelGrid* grid, int x, int y) {
    engine::Transform* base = grid != nullptr ? grid->LevelBase() : nullptr;
    // Parenting comes before placing, because the position set next is local to the level root.
    if (base != nullptr && view.transform().parent() != base) view.transform().SetParent(base, false);
    view.transform().SetLocalPosition(AboveTileLocal(grid, x, y));
}

void ReturnToTile(engine::Component& view, engine::PositionTween* movement, const ILevelGrid* grid, int x,
                  int y, bool stepBack) {
    const engine::Vector3 place = AboveTileLocal(grid, x, y);
    const engine::Vector3 shown = view.transform().localPosition();
    const float distance = (place - shown).magnitude();
    // A distance of 1.0 slides, while 2.0 is too far and 0.005 too small to show, so both are
    // placed directly.
    if (movement != nullptr && stepBack && distance > 0.01f && distance < 1.5f) {
        movement->from = shown;
        movement->to = place;
        movement->ResetToBeginning();
        movement->PlayForward();
        return;
    }
    // Both ends of the path become the target, so the old path cannot pull the view away if the
    // tween runs again.
    if (movement != nullptr) {
        movement->SetEnabled(false);
        movement->ResetToBeginning();
        movement->from = place;
        movement->to = place;
    }
    StandOnTile(view, grid, x, y);
}

void PlayClip(const engine::Ref<engine::AudioSource>& source,
              const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::AudioSource* playing = source.get(); playing != nullptr && clip) playing->PlayOneShot(clip);
}

void SpawnEffect(const std::shared_ptr<engine::ObjectTemplate>& effect, engine::Vector3 worldPosition) {
    if (effect) engine::Instantiate(*effect, worldPosition, engine::Quaternion::identity);
}

}  // namespace world
