#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Read access to the picture tree the build made, for the asset checks.
namespace assets_test {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, top row first

    bool Empty() const { return rgba.empty(); }
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image LoadPng(const std::string& file);  // empty when the file is missing or not a picture

struct ManifestEntry {
    bool isFolder = false;
    std::string path;
};
std::vector<ManifestEntry> LoadManifest(const std::string& file);

struct IndexEntry {
    bool isSet = false;
    std::string path;
    int width = 0, height = 0, frames = 0;
    double pivotX = 0, pivotY = 0;
    bool grounded = false;
};
std::map<std::string, IndexEntry> LoadIndex(const std::string& file);

// Frame files of a folder resource, sorted by name; empty when the folder is missing.
std::vector<std::string> FolderFrames(const std::string& folder);

// Every picture file under root, as resource paths: "A/B" for A/B.png, and "A/B/00" for frames.
std::vector<std::string> AllPictures(const std::string& root);

// A path piece turned clockwise on screen by quarterTurns x 90 degrees (the shader's _Rotation).
Image RotateClockwise(const Image& square, int quarterTurns);

std::string ResourcesDir();
std::string ArtDir();
std::string ManifestDir();

}  // namespace assets_test
