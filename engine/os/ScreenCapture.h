#pragma once

#include <functional>
#include <string>

#include "engine/os/PngEncoder.h"

namespace engine::os {

// Reads the finished frame into the image (any of its layouts); answers false when it cannot.
using FrameReader = std::function<bool(PixelImage& frame)>;

// The renderer installs its reader when it has a frame to give and removes it (an empty reader) at shutdown.
void SetFrameReader(FrameReader reader);
bool HasFrameReader();

// Reads the current frame: call it after the frame is drawn (a routine after WaitEndOfFrame). Without a
// reader, or when the reader fails, logs once per call and answers false.
bool CaptureFrame(PixelImage& frame);

// Captures the frame and writes it as a PNG file, replacing one of the same name.
bool CaptureFrameToPng(const std::string& path);

}  // namespace engine::os
