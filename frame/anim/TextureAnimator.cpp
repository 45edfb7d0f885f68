/*
 * Runs a flip-book as a coroutine that shows a frame, waits, then steps a position shared by the
 * texture and sprite arrays. Play starts that coroutine, either called directly or from OnEnable
 * and Update when isPlaying is set. Replacing the frames leaves the coroutine running and only
 * tells it, through a flag, not to step on its next pass.
 */
#include "frame/anim/TextureAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace world {

namespace {

template <class T>
const T* FrameAt(const std::vector<T>& frames, int32_t pos, bool reverse) {
    if (frames.empty()) return nullptr;
    // An array shorter than the other one holds its last frame.
    const auto last = static_cast<int32_t>(frames.size()) - 1;
    // With 4 frames, position 1 shows index 1, or index 2 in reverse; position 5 is held at 3,
    // which in reverse is index 0.
    const int32_t index = std::clamp(pos, 0, last);
    return &frames[static_cast<size_t>(reverse ? last - index : index)];
}

}  // namespace

void TextureAnimator::Play(bool _stopOnEnd) {
    stopOnEnd = _stopOnEnd;
    isPlaying = true;
    // Two routines running at once would both advance _pos, so the old one ends first.
    StopFrameRoutine();
    _pos = 0;
    _framesReplaced = false;
    _routine = StartCoroutine(FrameRoutine());
    _routineStarted = true;
}

void TextureAnimator::Stop() {
    isPlaying = false;
    StopFrameRoutine();
}

void TextureAnimator::SetTextureFrames(const std::vector<std::shared_ptr<engine::Texture2D>>& newFrames,
                                       bool forceReload) {
    static_cast<void>(forceReload);
    if (newFrames == textureFrames) return;
    textureFrames = newFrames;
    _pos = 0;
    _framesReplaced = true;
}

void TextureAnimator::SetTextureFrames(const std::vector<std::shared_ptr<engine::Sprite>>& newFrames,
                                       bool forceReload) {
    static_cast<void>(forceReload);
    if (newFrames == spriteFrames) return;
    spriteFrames = newFrames;
    _pos = 0;
    _framesReplaced = true;
}

void TextureAnimator::OnEnable() {
    StopFrameRoutine();
    FindDisplays();
    if (isPlaying) Play(useThisStopOnEnd);
}

void TextureAnimator::Start() {
    // Displays added after this component were missing when it was enabled.
    FindDisplays();
    // The routine may have shown its frame before the displays were found; this shows the current
    // one again without restarting the timing.
    if (_routineStarted && _routine.IsRunning()) ShowFrame();
}

void TextureAnimator::Update() {
    // Catches isPlaying being set after the object was enabled. _routineStarted stays true from
    // the first Play on, so restarting after Stop takes a call to Play.
    if (isPlaying && !_routineStarted) Play(useThisStopOnEnd);
}

engine::Routine TextureAnimator::FrameRoutine() {
    while (true) {
        ShowFrame();
        const int r = randomize ? engine::Random::Range(-1, 2) : 0;
        co_await engine::WaitSeconds{1.0f / (fps + static_cast<float>(r))};
        // Position 0 of the new frames has not been shown yet, so this pass neither steps past it
        // nor tests for the end.
        if (_framesReplaced) {
            _framesReplaced = false;
        } else {
            // Tested before AdvanceFrame, which may wrap the position to 0 and hide that the end
            // was reached.
            if (killOnEnd && ShowedLastFrame()) {
                engine::Transform* parent = transform().parent();
                if (parent == nullptr) {
                    engine::Log::Error("TextureAnimator on \"" + gameObject().name +
                                       "\" has no parent object to destroy at its end");
                    co_return;
                }
                // Freed at the end of the frame, with this object and its routines.
                engine::Destroy(&parent->gameObject());
            }
            AdvanceFrame();
        }
        if (!isPlaying) co_return;
    }
}

void TextureAnimator::FindDisplays() {
    _mRenderer = GetComponent<engine::MeshRenderer>();
    _mSpriteRen = GetComponent<engine::SpriteRenderer>();
    _mImg = GetComponent<engine::Image>();
}

void TextureAnimator::ShowFrame() {
    if (auto* renderer = _mRenderer.get()) {
        if (const auto* frame = FrameAt(textureFrames, _pos, reverse))
            renderer->material()->SetMainTexture(*frame);
    }
    // Sprites run forwards even when reverse is set.
    const auto* sprite = FrameAt(spriteFrames, _pos, false);
    if (sprite == nullptr) return;
    if (auto* spriteRenderer = _mSpriteRen.get()) spriteRenderer->sprite = *sprite;
    if (auto* image = _mImg.get()) image->sprite = *sprite;
}

int32_t TextureAnimator::FrameCount() const {
    // With 3 textures and 5 sprites the count is 5, and the third texture stays up for positions 2
    // to 4.
    return static_cast<int32_t>(std::max(textureFrames.size(), spriteFrames.size()));
}

bool TextureAnimator::ShowedLastFrame() const {
    const int32_t count = FrameCount();
    // Without frames there is no last one, so killOnEnd does not destroy the parent of an empty
    // animator.
    return count > 0 && _pos + 1 >= count;
}

void TextureAnimator::AdvanceFrame() {
    const int32_t count = FrameCount();
    if (count == 0) return;
    if (_pos + 1 < count) {
        ++_pos;
    } else if (!stopOnEnd) {
        // With stopOnEnd the position stays on the last frame, and the routine keeps running and
        // showing it.
        _pos = 0;
    }
}

void TextureAnimator::StopFrameRoutine() {
    if (_routineStarted) StopCoroutine(_routine);
}

}  // namespace world
