#pragma once

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Pictures decode in the background while a window draws them, and go to the GPU after the frame's
// drawing (a few milliseconds' worth a frame) ahead of their first show, so none stalls the frame that
// first shows it. Starts the background decoder; needs the window's GL context at the draw point.
class PictureStreaming {
public:
    explicit PictureStreaming(Runtime& runtime);
    ~PictureStreaming();
    PictureStreaming(const PictureStreaming&) = delete;
    PictureStreaming& operator=(const PictureStreaming&) = delete;

    // Ends the decoder thread and the uploads; what is still queued decodes on use.
    void Stop();

private:
    void UploadSome();

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    // Pictures decoded and not uploaded yet; a scene that goes takes its pictures with it.
    std::vector<std::weak_ptr<Texture2D>> waiting_;
};

}  // namespace engine
