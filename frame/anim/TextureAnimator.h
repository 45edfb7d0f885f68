#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace world {

// A flip-book: shows its frames one after another on the object's mesh renderer (texture frames),
// sprite renderer or canvas image (sprite frames), whichever the object has.
class TextureAnimator : public engine::Component {
public:
    // Settings. `isPlaying` set in the settings starts the animation with the object.
    bool isPlaying = false;
    float fps = 0.0f;
    std::vector<std::shared_ptr<engine::Texture2D>> textureFrames;
    std::vector<std::shared_ptr<engine::Sprite>> spriteFrames;
    // Each frame lasts 1 / (fps + r) with r drawn from -1, 0 and 1.
    bool randomize = false;
    // Texture frames play from the last to the first.
    bool reverse = false;
    // Hold the last frame instead of looping; Play sets it.
    bool stopOnEnd = false;
    // Destroy the parent object once the last frame has been shown.
    bool killOnEnd = false;
    // The stopOnEnd used when the animation starts by itself.
    bool useThisStopOnEnd = false;

    // Restarts from the first frame.
    void Play(bool _stopOnEnd);
    // The frame shown last stays shown.
    void Stop();
    // Changes the frames only when they differ (same textures in the same order count as equal); a
    // change shows the new first frame on the next pass, keeping the timing. forceReload is not used.
    void SetTextureFrames(const std::vector<std::shared_ptr<engine::Texture2D>>& newFrames,
                          bool forceReload = false);
    void SetTextureFrames(const std::vector<std::shared_ptr<engine::Sprite>>& newFrames,
                          bool forceReload = false);

    // Index of the frame shown.
    int32_t pos() const { return _pos; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine FrameRoutine();
    void FindDisplays();
    void ShowFrame();
    bool ShowedLastFrame() const;
    void AdvanceFrame();
    // The longer of the two frame arrays decides where the animation ends.
    int32_t FrameCount() const;
    void StopFrameRoutine();

    int32_t _pos = 0;
    engine::RoutineHandle _routine;
    bool _routineStarted = false;
    // The frames were replaced while a frame was shown: the next pass starts the new ones at 0.
    bool _framesReplaced = false;
    engine::Ref<engine::MeshRenderer> _mRenderer;
    engine::Ref<engine::SpriteRenderer> _mSpriteRen;
    engine::Ref<engine::Image> _mImg;
};

}  // namespace world
