/*
 * Reads the built pictures and the text listings about them into plain values: PNG files become
 * RGBA pixels, manifest and index lines become records, and folders become sorted name lists. The
 * functions share no state, and a missing file or folder gives an empty result instead of an
 * error. RotateClockwise works on pixels already loaded and needs a square image, since it takes
 * the width for both directions.
 */
#include "tests/assets/pictures/PictureTree.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assets_test {

namespace fs = std::filesystem;

Image LoadPng(const std::string& file) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return {};
    // The final 4 passed to stbi_load forces four channels whatever the file stores, so a 256x256
    // picture always copies 262144 bytes.
    img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

std::vector<ManifestEntry> LoadManifest(const std::string& file) {
    std::vector<ManifestEntry> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind, path;
        // A blank line or a single word fails the extraction. The # test looks at the first word,
        // so an indented comment is skipped too.
        if (!(ls >> kind >> path) || kind[0] == '#') continue;
        out.push_back({kind == "folder", path});
    }
    return out;
}

std::map<std::string, IndexEntry> LoadIndex(const std::string& file) {
    std::map<std::string, IndexEntry> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        IndexEntry e;
        std::string kind;
        int grounded = 0;
        // Reading stops at the first field that does not parse, and the fields after it keep their
        // defaults.
        ls >> kind >> e.path >> e.width >> e.height >> e.frames >> e.pivotX >> e.pivotY >> grounded;
        e.isSet = kind == "set";
        e.grounded = grounded != 0;
        // When a path occurs twice, the later line replaces the earlier one.
        out[e.path] = e;
    }
    return out;
}

std::vector<std::string> FolderFrames(const std::string& folder) {
    std::vector<std::string> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.is_regular_file() && f.path().extension() == ".png")
            out.push_back(f.path().filename().string());
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> AllPictures(const std::string& root) {
    std::vector<std::string> out;
    if (!fs::is_directory(root)) return out;
    for (const auto& f : fs::recursive_directory_iterator(root)) {
        if (!f.is_regular_file() || f.path().extension() != ".png") continue;
        std::string rel = fs::relative(f.path(), root).replace_extension().generic_string();
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

Image RotateClockwise(const Image& src, int quarterTurns) {
    Image cur = src;
    // Brings any count into 0 to 3: 5 becomes 1, and -1 becomes 3.
    for (int q = 0; q < ((quarterTurns % 4) + 4) % 4; ++q) {
        // Each turn writes into a second image, because writing in place would overwrite pixels
        // not yet read.
        Image next = cur;
        const int n = cur.width;
        // A clockwise turn on screen (y down) sends (x, y) to (n - 1 - y, x).
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) std::copy_n(cur.At(x, y), 4, next.At(n - 1 - y, x));
        cur = std::move(next);
    }
    return cur;
}

std::string ResourcesDir() {
    return WUMPETS_PICTURES_DIR;
}
std::string ArtDir() {
    return WUMPETS_ART_DIR;
}
std::string ManifestDir() {
    return WUMPETS_MANIFEST_DIR;
}

}  // namespace assets_test
