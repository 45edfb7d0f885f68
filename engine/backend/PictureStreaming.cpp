/*
 * Takes finished pictures from the background decoder and uploads them from the front of waiting_
 * until the frame's budget is spent, leaving the rest in order for the next draw.
 */
#include "engine/backend/PictureStreaming.h"

#include <chrono>
#include <cstddef>

#include "engine/render/gl/GlTextureCache.h"
#include "engine/resources/DeferredTexture.h"

namespace engine {

namespace {
// The uploads' share of a frame.
constexpr auto kUploadBudget = std::chrono::milliseconds(3);
}  // namespace

PictureStreaming::PictureStreaming(Runtime& runtime) : runtime_(runtime) {
    render::BackgroundDecoding::Start();
    hook_ = runtime_.AddFrameHook(FrameHook::Draw, [this] { UploadSome(); });
}

PictureStreaming::~PictureStreaming() {
    Stop();
}

void PictureStreaming::Stop() {
    // The zeroed id makes a second call skip the removal, as when the destructor follows an
    // explicit Stop.
    if (hook_ != 0) runtime_.RemoveFrameHook(hook_);
    hook_ = 0;
    render::BackgroundDecoding::Stop();
}

void PictureStreaming::UploadSome() {
    for (auto& texture : render::BackgroundDecoding::TakeFinished()) waiting_.push_back(texture);
    if (waiting_.empty()) return;
    const auto cache = render::GlTextureCache::Shared();
    const auto until = std::chrono::steady_clock::now() + kUploadBudget;
    std::size_t done = 0;
    // The time is checked before each upload, so the last may overrun: with 2 ms uploads, two run
    // and end at 4 ms.
    while (done < waiting_.size() && std::chrono::steady_clock::now() < until) {
        // A picture that has gone still counts as done, so the erase below drops it.
        if (auto texture = waiting_[done].lock()) cache->Upload(texture);
        ++done;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace engine
