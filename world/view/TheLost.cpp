/*
 * Shows one lost soul by following the state of the logical soul linked to it. Init places the
 * figure and loads its frames; after that InstantChange drops it onto its cell, RewindChange shows
 * a state without the fall, and TransitionChange walks it to a target cell. TransitionChange and
 * InstantChange hand the state to SetSprite, which starts the flip-book, tint or delayed ending
 * that fits. Delayed effects are held in currentTask so that a later change can stop them, and
 * playedDied makes TransitionChange ignore further steps once a death has begun.
 */
#include "world/view/TheLost.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderLayers.h"

namespace Assets::Scripts::GameWorld {

using namespace WumpetCommon::ThingTypes;

namespace {
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// NameToLayer gives a negative number for a name it does not know; the object then keeps the layer
// it has.
void PutOnLayer(engine::GameObject& object, const char* layerName) {
    const int layer = engine::RenderLayers::NameToLayer(layerName);
    if (layer >= 0) engine::SetLayerRecursively(object, layer);
}
}  // namespace

// The logical link has to be set before this call, or the soul is not placed and only its frames
// are loaded. The controller is looked up first because StandOnTile needs it for the cell's
// position.
void TheLost::Init() {
    gameManager.Find();
    if (_logicalTheLost != nullptr)
        world::StandOnTile(*this, gameManager.get(), _logicalTheLost->X(), _logicalTheLost->Y());
    walkingFrontTextures = engine::Resources::LoadAll<engine::Sprite>(kWalkFront);
    walkingBackTextures = engine::Resources::LoadAll<engine::Sprite>(kWalkBack);
    deathTextures = engine::Resources::LoadAll<engine::Sprite>(kDeath);
    fallTextures = engine::Resources::LoadAll<engine::Sprite>(kFall);
    ascendTextures = engine::Resources::LoadAll<engine::Sprite>(kAscend);
    burnTextures = engine::Resources::LoadAll<engine::Sprite>(kBurn);
}

void TheLost::InstantChange() {
    if (_logicalTheLost == nullptr) return;
    // A death or tint still waiting from before the reset would otherwise fire on the freshly
    // placed soul.
    world::StopIfRunning(currentTask);
    currentTask = {};
    if (auto* frames = animator.get()) frames->Stop();
    wasMoving = false;

    // A rewind may have hidden the figure of a soul that had met its end.
    if (auto* figure = lostSprite.get()) figure->SetEnabled(true);
    world::StandOnTile(*this, gameManager.get(), _logicalTheLost->X(), _logicalTheLost->Y());
    if (auto* movement = movementTween.get()) movement->SetEnabled(false);
    const engine::Vector3 here = transform().localPosition();
    // `here` was read back after StandOnTile, so it is the resting place on the cell. The fall
    // starts 6 units above it and ends exactly on it after fallSpeed seconds.
    Slide(here + engine::Vector3(0.0f, 6.0f, 0.0f), here, fallCurve, fallSpeed, true);

    moving = false;
    const TheLostState& status = _logicalTheLost->Status();
    // If the old value stayed, a soul possessed both before and after the reset would look like a
    // repeat to SetSprite and get no tint.
    shownState = {};
    SetSprite(status.State, status.MethodOfDeath);
    // A soul reset into Dead keeps the flag, so a death that has already played is not started
    // again. Any other state clears it, which lets TransitionChange react once more.
    if (status.State != TheLostStates::Dead) playedDied = false;
    if (status.State == TheLostStates::Normal) {
        PutOnLayer(gameObject(), "Default");
        // This follows SetSprite because SetSprite puts the still front view on a soul that is not
        // moving; in the air the first falling frame has to replace it.
        if (auto* figure = lostSprite.get(); figure != nullptr && !fallTextures.empty())
            figure->sprite = fallTextures.front();
        // With the default fallSpeed of 0.6, the landing frames start at 0.5 seconds, just before
        // touchdown. PlayLandAnimation waits another 0.1 for its clip, so the sound comes at 0.6,
        // when the fall ends.
        currentTask =
            world::Later<TheLost>(*this, fallSpeed - 0.1f, [](TheLost& self) { self.PlayLandAnimation(); });
    }
}

void TheLost::RewindChange(bool stepBack) {
    if (_logicalTheLost == nullptr) return;
    world::StopIfRunning(currentTask);
    currentTask = {};
    if (auto* frames = animator.get()) frames->Stop();
    moving = false;
    wasMoving = false;
    const TheLostState& status = _logicalTheLost->Status();
    const bool gone = status.State == TheLostStates::Dead || status.State == TheLostStates::Found;
    if (auto* movement = movementTween.get()) {
        // A fall or an ascent leaves its own duration and curve in the shared tween, so the
        // walking ones are put back before it may slide the soul.
        movement->duration = walkSpeed;
        movement->animationCurve = defaultCurve;
    }
    // playedDied still describes what was shown before the rewind, so a soul coming back from a
    // death is set on its cell at once instead of sliding there. The flag may be updated only
    // after this call.
    world::ReturnToTile(*this, movementTween.get(), gameManager.get(), _logicalTheLost->X(),
                        _logicalTheLost->Y(), stepBack && !gone && !playedDied);
    // Undoes the layer change made by PlayDrownAnimation.
    PutOnLayer(gameObject(), "Default");
    playedDied = gone;
    if (auto* figure = lostSprite.get()) {
        figure->SetEnabled(!gone);
        figure->sprite = frontSprite;
    }
    switch (status.State) {
        case TheLostStates::PossessedByHappy:
            TintToward(posessedHappyColor);
            break;
        case TheLostStates::PossessedBySad:
            TintToward(posessedSadColor);
            break;
        default:
            TintToward(kWhite);
            break;
    }
}

// The walking direction is the target compared with the logical soul's own cell, so this must be
// called while that cell is still the one being left. Once both are equal, the soul counts as
// standing still.
void TheLost::TransitionChange(int32_t targetX, int32_t targetY, const TheLostState& targetStatus) {
    if (playedDied || _logicalTheLost == nullptr) return;
    if (auto* movement = movementTween.get()) {
        movement->duration = walkSpeed;
        movement->animationCurve = defaultCurve;
        // Starting from the place shown now, not from the old cell, lets a step that arrives
        // during an unfinished one continue without a jump.
        movement->from = transform().localPosition();
        movement->to = world::AboveTileLocal(gameManager.get(), targetX, targetY);
        movement->ResetToBeginning();
        movement->PlayForward();
    }

    const int32_t x = _logicalTheLost->X();
    const int32_t y = _logicalTheLost->Y();
    if (targetX < x || targetY < y) {
        moving = true;
        showBack = false;
    } else if (targetX > x || targetY > y) {
        moving = true;
        showBack = true;
    } else {
        moving = false;
        wasMoving = false;
    }

    // Two frame sets serve four directions by mirroring x. From (2, 3), a step to (1, 3) shows the
    // front at scale 1.3 and a step to (3, 3) the back at -1.3; (2, 2) is the mirrored front and
    // (2, 4) the unmirrored back. Without a move the last facing stays.
    if (auto* figure = lostSprite.get()) {
        engine::Transform& facing = figure->transform();
        if (targetX < x) facing.SetLocalScale({1.3f, 1.3f, 1.0f});
        if (targetX > x) facing.SetLocalScale({-1.3f, 1.3f, 1.0f});
        if (targetY < y) facing.SetLocalScale({-1.3f, 1.3f, 1.0f});
        if (targetY > y) facing.SetLocalScale({1.3f, 1.3f, 1.0f});
    }
    SetSprite(targetStatus.State, targetStatus.MethodOfDeath);
}

// Reads moving and showBack, so callers set them first. The walk is refreshed on each call, while
// the effects below start only when the state calls for them.
void TheLost::SetSprite(TheLostStates withState, WaysTheLostCanDie deathType) {
    if (auto* frames = animator.get()) {
        // PlayFrames leaves its own rate behind, so the walking rate is set again here.
        frames->fps = 48.0f;
        frames->SetTextureFrames(showBack ? walkingBackTextures : walkingFrontTextures);
        if (moving) {
            // Consecutive steps keep the running flip-book going; restarting it per step would
            // make the walk stutter.
            if (!wasMoving || !frames->isPlaying) frames->Play(false);
            wasMoving = true;
        } else {
            frames->Stop();
            if (auto* figure = lostSprite.get()) figure->sprite = frontSprite;
        }
    }

    // Led along, a soul is told it is possessed on every step: the tint, the end or the ascent is
    // started once, when the state is new.
    const bool repeat = withState == shownState.State && withState != TheLostStates::Normal &&
                        withState != TheLostStates::WalkingTowardsTheLight;
    // A tint still waiting from the possession must not land after the soul has been let go.
    const bool tintPending = shownState.State == TheLostStates::PossessedByHappy ||
                             shownState.State == TheLostStates::PossessedBySad;
    shownState = {withState, deathType};
    // For a soul led over three steps, the first starts the tint and the next two leave here, so
    // its half-second wait is not begun again.
    if (repeat) return;
    if (tintPending) world::StopIfRunning(currentTask);
    switch (withState) {
        case TheLostStates::PossessedByHappy:
            currentTask = world::Later<TheLost>(
                *this, 0.5f, [](TheLost& self) { self.TintToward(self.posessedHappyColor); });
            break;
        case TheLostStates::PossessedBySad:
            currentTask = world::Later<TheLost>(
                *this, 0.5f, [](TheLost& self) { self.TintToward(self.posessedSadColor); });
            break;
        case TheLostStates::Dead:
            // TransitionChange already returns when this flag is set, so the check serves
            // InstantChange, which can arrive here with a soul that is Dead and has played its
            // end.
            if (playedDied) break;
            // The waits are longer than the default 0.5 second walk, so the soul reaches the fatal
            // cell before its end begins.
            if (deathType == WaysTheLostCanDie::WalkedIntoFire)
                currentTask =
                    world::Later<TheLost>(*this, 0.8f, [](TheLost& self) { self.PlayBurnAnimation(); });
            else if (deathType == WaysTheLostCanDie::WalkedIntoWater)
                currentTask =
                    world::Later<TheLost>(*this, 1.0f, [](TheLost& self) { self.PlayDrownAnimation(); });
            else
                currentTask =
                    world::Later<TheLost>(*this, 0.8f, [](TheLost& self) { self.PlayDeathAnimation(); });
            break;
        case TheLostStates::Found:
            TintToward(kWhite);
            currentTask =
                world::Later<TheLost>(*this, 1.0f, [](TheLost& self) { self.PlayAscendAnimation(); });
            break;
        // Normal and WalkingTowardsTheLight are exempt from the repeat check, so they fade the
        // figure to white again on each step, which changes nothing once it is white.
        default:
            TintToward(kWhite);
            break;
    }
}

// Fades from the colour shown at this moment, so a tint that interrupts another one does not jump.
void TheLost::TintToward(const engine::Color& target) {
    engine::ColorTween* tint = colorTween.get();
    if (tint == nullptr) return;
    tint->from = tint->value();
    tint->to = target;
    tint->ResetToBeginning();
    tint->PlayForward();
}

void TheLost::PlayFrames(const Frames& frames, float fps, bool once) {
    world::TextureAnimator* flipBook = animator.get();
    if (flipBook == nullptr) return;
    flipBook->fps = fps;
    flipBook->SetTextureFrames(frames);
    flipBook->Play(once);
}

// The tween is shared by walk, fall, sinking and ascent, so path and curve are replaced before the
// reset. Without a duration, the one last set stays in force; without `play`, the tween waits at
// its start for a later PlayForward.
void TheLost::Slide(engine::Vector3 from, engine::Vector3 to, const engine::AnimationCurve& curve,
                    std::optional<float> duration, bool play) {
    engine::PositionTween* movement = movementTween.get();
    if (movement == nullptr) return;
    if (duration) movement->duration = *duration;
    movement->animationCurve = curve;
    movement->from = from;
    movement->to = to;
    movement->ResetToBeginning();
    if (play) movement->PlayForward();
}

void TheLost::PlayLandAnimation() {
    PlayFrames(fallTextures, 80.0f, true);
    world::Later<TheLost>(*this, 0.1f, [](TheLost& self) { world::PlayClip(self.audio, self.fallClip); });
}

void TheLost::ShowStillLost() {
    world::SpawnEffect(lossPuffTemplate, transform().position());
    world::PlayClip(audio, stillLostClip);
}

void TheLost::PlayDeathAnimation() {
    world::SpawnEffect(lossPuffTemplate, transform().position());
    if (auto* flipBook = animator.get()) flipBook->Stop();
    PlayFrames(deathTextures, 48.0f, true);
    // Set when the explosion starts, not when it is scheduled. Steps that arrive during the wait
    // still get through TransitionChange, and the repeat check in SetSprite keeps them from
    // scheduling a second one.
    playedDied = true;
    world::Later<TheLost>(*this, 0.05f, [](TheLost& self) { world::PlayClip(self.audio, self.splatClip); });
}

void TheLost::PlayBurnAnimation() {
    world::SpawnEffect(lossPuffTemplate, transform().position());
    if (auto* flipBook = animator.get()) flipBook->Stop();
    PlayFrames(burnTextures, 12.0f, true);
    world::PlayClip(audio, burnClip);
    playedDied = true;
}

// Reuses the falling frames at a quarter of the landing speed, 20 against 80 frames per second,
// while the figure sinks one unit. Sinking passes no duration, so after a step it takes walkSpeed.
void TheLost::PlayDrownAnimation() {
    PutOnLayer(gameObject(), "GroundMesh");
    if (auto* flipBook = animator.get()) flipBook->Stop();
    PlayFrames(fallTextures, 20.0f, true);
    const engine::Vector3 here = transform().localPosition();
    Slide(here, here - engine::Vector3(0.0f, 1.0f, 0.0f), defaultCurve, std::nullopt, true);
    playedDied = true;
    world::SpawnEffect(waterSplashTemplate, transform().position());
    world::SpawnEffect(lossPuffTemplate, transform().position());
    world::Later<TheLost>(*this, 0.0f, [](TheLost& self) { world::PlayClip(self.audio, self.drownClip); });
}

void TheLost::PlayAscendAnimation() {
    PlayFrames(ascendTextures, 20.0f, true);
    const engine::Vector3 here = transform().localPosition();
    // Only prepared here: the 10 unit rise waits at its start until the delayed call below plays
    // it 0.3 seconds later, then takes ascendSpeed seconds.
    Slide(here, here + engine::Vector3(0.0f, 10.0f, 0.0f), fallCurve, ascendSpeed, false);
    world::SpawnEffect(ascendCloudTemplate, transform().position());
    // Kept as the current task, so a reset during the ascent cancels the rise.
    currentTask = world::Later<TheLost>(*this, 0.3f, [](TheLost& self) {
        if (auto* movement = self.movementTween.get()) movement->PlayForward();
        world::SpawnEffect(self.ascendCloudTemplate, self.transform().position());
        world::SpawnEffect(self.ascendBeamTemplate, self.transform().position());
    });
}

}  // namespace Assets::Scripts::GameWorld
