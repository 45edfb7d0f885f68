#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Packs the frames of one set into one picture: each frame trimmed of its see-through border (one clear
// pixel kept, so edges blend as they did), kept symmetric about the pivot's column so a mirrored frame
// still stands where it did, and placed with clear padding so no frame bleeds into its neighbour.
namespace artgen {

struct AtlasRegion {
    // In the atlas, from its top left.
    int x = 0, y = 0, width = 0, height = 0;
    // Where the region sat in its frame, from the frame's top left.
    int frameX = 0, frameY = 0;
};

struct Atlas {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::vector<AtlasRegion> regions;  // one per frame, in frame order
};

// RGBA pixels of a frame (rows top first); frames of one set share a size.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// pivotX: the pivot's column as a fraction of the frame width.
Atlas PackFrames(const std::vector<FramePixels>& frames, double pivotX);

// PNG reading and writing for the packer; false (with why) on failure.
bool ReadPng(const std::filesystem::path& file, FramePixels& out, std::string& error);
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& error);

}  // namespace artgen
