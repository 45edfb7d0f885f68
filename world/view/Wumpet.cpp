/*
 * Animates a Wumpet by comparing the state it last showed with the one it is told to show.
 * TransitionChange turns the difference into pick-up, drop, possession, walk or death effects,
 * while InstantChange and RewindChange put a state in place directly. Of the happy and sad bodies,
 * currentAnimator is the one in use, and PlayAnim speaks to that one alone. Update later replaces
 * finished one-shots with the loop for lastState, so lastState and lastPosition must be kept in
 * step with each change.
 */
#include "world/view/Wumpet.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "world/view/ILevelGrid.h"

namespace Assets::Scripts::GameWorld {

using namespace WumpetCommon::ThingTypes;

namespace {
// The state the body not in use is sent to: it shows nothing.
constexpr const char* kUnusedBodyState = "WumpetDead";
}  // namespace

void Wumpet::Init() {
    gameManager.Find();
    if (_logicalWumpet != nullptr)
        world::StandOnTile(*this, gameManager.get(), _logicalWumpet->X(), _logicalWumpet->Y());
    // A random duration per view keeps several of them from floating in unison.
    if (engine::PositionTween* floaty = floatyTween.get())
        floaty->duration = engine::Random::Range(0.9f, 1.2f);
}

std::shared_ptr<ProgramStepList> Wumpet::GetProgram() const {
    return _logicalWumpet != nullptr ? _logicalWumpet->Status().Program : nullptr;
}

// Searches from the front, so a program that crosses a cell twice yields the earlier step. Null
// entries are skipped.
ProgramPathStepPtr Wumpet::GetProgramStep(int32_t x, int32_t y) const {
    const auto program = GetProgram();
    if (!program) return nullptr;
    for (const auto& step : *program)
        if (step && step->X() == x && step->Y() == y) return step;
    return nullptr;
}

// The cursor lies one move beyond the last step, in that step's direction. An absent or empty
// program, or a null last step, has no cursor.
std::optional<WumpetCommon::Position> Wumpet::GetProgramCursor(bool) const {
    const auto program = GetProgram();
    if (!program || program->empty() || !program->back()) return std::nullopt;
    const ProgramPathStep& last = *program->back();
    return WumpetCommon::MoveOne(last.X(), last.Y(), last.moveDir);
}

void Wumpet::InstantChange() {
    if (_logicalWumpet == nullptr) return;
    const WumpetState& status = _logicalWumpet->Status();
    // Stored before SetSprite runs, so a reset never looks like a death out of possession:
    // lastState already equals the new state there.
    lastState = status.State;
    lastPosition = {_logicalWumpet->X(), _logicalWumpet->Y()};

    world::StopIfRunning(currentTask);
    currentTask = {};

    if (auto* shadow = shadowTween.get()) shadow->PlayForward();
    if (auto* fireShadow = fireShadowTween.get()) fireShadow->PlayReverse();

    const engine::Vector3 place = world::AboveTileLocal(gameManager.get(), lastPosition[0], lastPosition[1]);
    if (auto* movement = movementTween.get()) {
        movement->SetEnabled(false);
        movement->ResetToBeginning();
        movement->from = place;
        movement->to = place;
    }
    // Placed after the tween has been stopped and reset, so this position has the last word.
    transform().SetLocalPosition(place);

    if (status.State == WumpetStates::PossessingTheLost) {
        if (auto* fade = fadeTween.get()) fade->PlayReverse();
    } else {
        // Chooses the body before PlayAnim below, which acts on whichever animator is current.
        SetHappyTexture(status.IsHappy);
        if (auto* fade = fadeTween.get()) fade->PlayForward();
    }
    SetSprite(status.State);
    if (status.State != WumpetStates::Destroyed) playedDied = false;
    PlayAnim(defaultAnim);
}

// The blocks below compare `last` with `next` and may both apply: going from carrying water to
// carrying rocks runs a pick-up and a drop. lastState and lastPosition keep their old values until
// the end because the steps in between read them.
void Wumpet::TransitionChange(int32_t targetX, int32_t targetY, const WumpetState& targetStatus) {
    const WumpetStates last = lastState;
    const WumpetStates next = targetStatus.State;
    // Told again that it is destroyed: the death on its way must not be stopped or put off.
    if (last == WumpetStates::Destroyed && next == WumpetStates::Destroyed) return;
    if (currentTask) currentTask.Stop();

    if (next == WumpetStates::CarryingFire && last != WumpetStates::CarryingFire) {
        // The callback looks up the current body when it fires, so it plays on the one SetSprite
        // has chosen by then.
        currentTask = world::Later<Wumpet>(*this, 0.3f, [](Wumpet& self) {
            self.PlayAnim(self.pickupFireAnim);
            if (auto* shadow = self.shadowTween.get()) shadow->PlayReverse();
            if (auto* fireShadow = self.fireShadowTween.get()) fireShadow->PlayForward();
            world::PlayClip(self.audioSource, self.pickupFireClip);
        });
    } else if (next == WumpetStates::CarryingRocks && last != WumpetStates::CarryingRocks) {
        currentTask = world::Later<Wumpet>(*this, 0.3f, [](Wumpet& self) {
            self.PlayAnim(self.pickupRockAnim);
            world::PlayClip(self.audioSource, self.pickupRockClip);
        });
    } else if (next == WumpetStates::CarryingWater && last != WumpetStates::CarryingWater) {
        currentTask = world::Later<Wumpet>(*this, 0.3f, [](Wumpet& self) {
            self.PlayAnim(self.pickupWaterAnim);
            world::PlayClip(self.audioSource, self.pickupWaterClip);
        });
    }

    if (last == WumpetStates::CarryingFire && next != WumpetStates::CarryingFire) {
        PlayAnim(dropFireAnim);
        if (auto* shadow = shadowTween.get()) shadow->PlayForward();
        if (auto* fireShadow = fireShadowTween.get()) fireShadow->PlayReverse();
        world::PlayClip(audioSource, dropFireClip);
        currentTask = world::Later<Wumpet>(*this, 0.1f, [](Wumpet& self) {
            world::SpawnEffect(self.fireDropPoofTemplate, self.transform().position());
        });
    }
    if (last == WumpetStates::CarryingRocks && next != WumpetStates::CarryingRocks) {
        PlayAnim(dropRockAnim);
        world::SpawnEffect(dustCloudTemplate, transform().position());
        // lastPosition is still the cell being left, so rocks let go there splash if its tile is
        // water and thud otherwise.
        world::PlayClip(audioSource, TileIsWater(lastPosition) ? dropWaterClip : dropRockClip);
    }
    if (last == WumpetStates::CarryingWater && next != WumpetStates::CarryingWater) {
        PlayAnim(dropWaterAnim);
        world::SpawnEffect(waterSplashTemplate, transform().position());
        world::PlayClip(audioSource, dropWaterClip);
    }

    if (next == WumpetStates::PossessingTheLost && last != WumpetStates::PossessingTheLost) {
        currentTask = world::Later<Wumpet>(*this, 0.2f, [](Wumpet& self) {
            self.PlayAnim(self.wumpetPossessAnim);
            // A death out of possession is left out here, because SetSprite fades that body away
            // instead.
            world::PlayClip(self.audioSource, self.possessClip);
        });
    } else if (last == WumpetStates::PossessingTheLost && next != WumpetStates::PossessingTheLost &&
               next != WumpetStates::Destroyed) {
        PlayAnim(wumpetUnpossessAnim);
        world::PlayClip(audioSource, unpossessClip);
    }

    const bool moves = targetX != lastPosition[0] || targetY != lastPosition[1];
    // A step that begins or ends in another state plays no walk, so it does not cut off the
    // pick-up, drop or possession animation just chosen.
    if (moves && last == WumpetStates::Normal && next == WumpetStates::Normal) PlayAnim(walkAnim);

    if (auto* movement = movementTween.get()) {
        // Starts from the place shown now, so a step that interrupts another continues smoothly.
        movement->from = transform().localPosition();
        movement->to = world::AboveTileLocal(gameManager.get(), targetX, targetY);
        movement->ResetToBeginning();
        movement->PlayForward();
    }

    // Must run before lastState is overwritten. With `last` as PossessingTheLost and `next` as
    // Destroyed, SetSprite sees the possession and fades the body; with the new value already
    // stored it would schedule the explosion.
    SetSprite(next);
    lastState = next;
    lastPosition = {targetX, targetY};
}

void Wumpet::RewindChange(bool stepBack) {
    if (_logicalWumpet == nullptr) return;
    const WumpetState& status = _logicalWumpet->Status();
    world::StopIfRunning(currentTask);
    currentTask = {};
    // The slide backwards is used only if the state is the one already shown, so a change of state
    // is placed at once. lastState is therefore compared before it is replaced.
    world::ReturnToTile(*this, movementTween.get(), gameManager.get(), _logicalWumpet->X(),
                        _logicalWumpet->Y(), stepBack && status.State == lastState);
    lastState = status.State;
    lastPosition = {_logicalWumpet->X(), _logicalWumpet->Y()};

    const bool destroyed = status.State == WumpetStates::Destroyed;
    const bool fire = status.State == WumpetStates::CarryingFire;
    // The plain shadow gives way to the fire shadow while fire is carried, and a destroyed Wumpet
    // shows neither.
    if (auto* shadow = shadowTween.get()) destroyed || fire ? shadow->PlayReverse() : shadow->PlayForward();
    if (auto* fireShadow = fireShadowTween.get())
        fire ? fireShadow->PlayForward() : fireShadow->PlayReverse();
    // Marks a death reached by rewinding as already played, so a reset that finds the Wumpet still
    // destroyed does not schedule the explosion.
    playedDied = destroyed;
    if (destroyed) {
        if (auto* fade = fadeTween.get()) fade->PlayReverse();
        return;
    }
    SetHappyTexture(status.IsHappy);
    if (auto* fade = fadeTween.get()) fade->PlayForward();
    const engine::PositionTween* movement = movementTween.get();
    // ReturnToTile disables the tween when it places the view directly, so one that is still
    // enabled means the view is sliding back. Update ends the walk when the slide does.
    const bool walking = movement != nullptr && movement->enabled() && status.State == WumpetStates::Normal;
    PlayAnim(walking ? walkAnim : LoopFor(status.State));
}

void Wumpet::SetHappyTexture(bool happy) {
    currentAnimator = happy ? happyAnimator : sadAnimator;
    const engine::Ref<engine::Animator>& other = happy ? sadAnimator : happyAnimator;
    // If both moods share one animator, it must not be sent to the empty state, or the body in use
    // would vanish.
    if (engine::Animator* unused = other.get(); unused != nullptr && unused != currentAnimator.get())
        unused->Play(kUnusedBodyState);
}

// Any state but Destroyed only refreshes the mood, taken from the logical Wumpet. For Destroyed,
// lastState decides between fading now and exploding after 0.6 seconds.
void Wumpet::SetSprite(WumpetStates withState) {
    if (withState != WumpetStates::Destroyed) {
        if (_logicalWumpet != nullptr) SetHappyTexture(_logicalWumpet->Status().IsHappy);
        return;
    }
    if (lastState == WumpetStates::PossessingTheLost) {
        // Died while leading a soul: the body fades away instead of exploding.
        playedDied = true;
        if (auto* fade = fadeTween.get()) fade->PlayReverse();
        if (auto* shadow = shadowTween.get()) shadow->PlayReverse();
        if (auto* fireShadow = fireShadowTween.get()) fireShadow->PlayReverse();
    }
    // The fade above has set playedDied, so it skips the explosion. Otherwise the explosion takes
    // the place of any effect still waiting.
    if (!playedDied) {
        world::StopIfRunning(currentTask);
        currentTask = world::Later<Wumpet>(*this, 0.6f, [](Wumpet& self) { self.PlayDeathAnimation(); });
    }
}

void Wumpet::PlayDeathAnimation() {
    world::PlayClip(audioSource, explodeClip);
    PlayAnim(deathAnim);
    if (auto* shadow = shadowTween.get()) shadow->PlayReverse();
    if (auto* fireShadow = fireShadowTween.get()) fireShadow->PlayReverse();
    // Set when the explosion plays, not when it is scheduled; during the wait, the early return in
    // TransitionChange keeps a repeated Destroyed from restarting it.
    playedDied = true;
}

void Wumpet::PlayAnim(const std::string& state) {
    if (engine::Animator* body = currentAnimator.get()) body->Play(state);
}

// Returns a reference to the view's own string, so it is valid only as long as the view lives.
// States without a loop of their own share defaultAnim.
const std::string& Wumpet::LoopFor(WumpetStates state) const {
    switch (state) {
        case WumpetStates::CarryingFire:
            return carryFireAnim;
        case WumpetStates::CarryingWater:
            return carryWaterAnim;
        case WumpetStates::CarryingRocks:
            return carryRockAnim;
        case WumpetStates::PossessingTheLost:
            return possessingAnim;
        default:
            return defaultAnim;
    }
}

bool Wumpet::TileIsWater(const WumpetCommon::Position& cell) const {
    const world::ILevelGrid* grid = gameManager.get();
    // A cell without a tile gives an empty optional, which does not equal Water, so it counts as
    // dry.
    return grid != nullptr && grid->GetMapTileType(cell[0], cell[1]) == level::TileType::Water;
}

// A one-shot that has played out gives way to the loop of what the Wumpet now holds, and the walk ends
// with the move; the death and the unused body's state stay as they are.
void Wumpet::Update() {
    engine::Animator* body = currentAnimator.get();
    // Checking lastState covers the 0.6 seconds before the explosion too, when deathAnim is not
    // yet showing.
    if (body == nullptr || lastState == WumpetStates::Destroyed) return;
    const std::string& shown = body->currentStateName();
    if (shown.empty() || shown == deathAnim || shown == kUnusedBodyState) return;
    const engine::AnimatorState* state = body->controller ? body->controller->FindState(shown) : nullptr;
    // A normalized time of 1.0 is one full pass. Looping states are excluded, since reaching it
    // does not finish them.
    const bool oneShotDone = state != nullptr && !state->loop && body->normalizedTime() >= 1.0f;
    const engine::PositionTween* movement = movementTween.get();
    const bool walkDone = shown == walkAnim && (movement == nullptr || !movement->enabled());
    if (oneShotDone || walkDone) {
        const std::string& loop = LoopFor(lastState);
        // When pickupFireAnim has played out and lastState is CarryingFire, carryFireAnim takes
        // over. A loop already showing is left alone, so it does not restart on each update.
        if (shown != loop) body->Play(loop);
    }
}

}  // namespace Assets::Scripts::GameWorld
