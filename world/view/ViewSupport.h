#pragma once

#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/ui/PositionTween.h"
#include "frame/task/Task.h"

namespace world {

class ILevelGrid;

// The level controller on the scene object named "GameManager", or nullptr.
ILevelGrid* FindLevelGrid();

// A view's hold on the level controller: reads as null once the controller is gone.
class GridLink {
public:
    // Takes the level controller of "GameManager" (none when there is none).
    void Find();
    void Set(ILevelGrid* grid);
    ILevelGrid* get() const;

private:
    engine::Ref<engine::Component> component_;
};

// The point where a thing on (x, y) stands, in the level root's local space (a view is a child of the
// level root); the origin when there is no level controller.
engine::Vector3 AboveTileLocal(const ILevelGrid* grid, int x, int y);

// Makes `view` a child of the level root (keeping its local placement) and stands it on (x, y).
void StandOnTile(engine::Component& view, const ILevelGrid* grid, int x, int y);

// After the run was moved to another step: slides the view back onto (x, y) with its movement tween when it
// went back by one step and the cell is at most a cell away (a walk backwards reads clearly), else stands it
// there at once with the tween stopped.
void ReturnToTile(engine::Component& view, engine::PositionTween* movement, const ILevelGrid* grid, int x,
                  int y, bool stepBack);

// A deferred call in unscaled time that does nothing once `owner` is gone.
template <class T>
Task Later(T& owner, float delay, std::function<void(T&)> action) {
    return Task::DeferredCall(delay, [self = engine::Ref<T>(&owner), action = std::move(action)] {
        if (T* target = self.get()) action(*target);
    });
}

// Stops a task that is still running; an empty or ended task is left alone.
inline void StopIfRunning(Task& task) {
    if (task.Running()) task.Stop();
}

// Plays a clip once on the source, on top of whatever it plays; nothing without either.
void PlayClip(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip);

// An instance of an effect template at a world position; nothing without a template.
void SpawnEffect(const std::shared_ptr<engine::ObjectTemplate>& effect, engine::Vector3 worldPosition);

}  // namespace world
