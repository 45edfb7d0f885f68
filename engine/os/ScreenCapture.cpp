/*
 * Forwards capture requests to whichever reader is installed and can pass the resulting image on
 * to the PNG writer. The reader sits in a static that starts out empty, and an empty reader means
 * there is nothing to capture.
 */
#include "engine/os/ScreenCapture.h"

#include "engine/core/Log.h"

namespace engine::os {

namespace {

FrameReader& Reader() {
    static FrameReader reader;
    return reader;
}

}  // namespace

void SetFrameReader(FrameReader reader) {
    Reader() = std::move(reader);
}

bool HasFrameReader() {
    return static_cast<bool>(Reader());
}

bool CaptureFrame(PixelImage& frame) {
    if (!Reader()) {
        Log::Warning("OS: no frame to capture on this backend");
        return false;
    }
    if (!Reader()(frame)) {
        Log::Warning("OS: the frame could not be read back");
        return false;
    }
    return true;
}

bool CaptureFrameToPng(const std::string& path) {
    PixelImage frame;
    // The && stops before WritePng when the capture fails, so an existing file is not replaced.
    return CaptureFrame(frame) && WritePng(path, frame);
}

}  // namespace engine::os
