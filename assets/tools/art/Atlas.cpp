/*
 * Packs a set's frames into one RGBA picture and reads and writes such pictures as PNG. Each frame
 * is first cut down to a box, then the boxes are laid out in shelves at every candidate width to
 * measure the result, and the chosen width is laid out once more to record the regions before the
 * pixels are copied. Boxes and regions stay indexed by frame number throughout; only a separate
 * order list is sorted. Pixel buffers hold tightly packed rows, top first, four bytes a pixel, and
 * the PNG functions rely on the same layout.
 */
#include "assets/tools/art/Atlas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace artgen {

namespace {

constexpr int kPadding = 2;

// Half-open on both axes, so x1 - x0 is the width with no correction.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
};

// The frame's opaque part grown by one clear pixel, within the frame; a wholly clear frame keeps one pixel.
Box TrimmedBox(const FramePixels& frame, double pivotX) {
    // The bounds start inside out, so the first pixel with any alpha sets all four.
    int x0 = frame.width, y0 = frame.height, x1 = 0, y1 = 0;
    for (int y = 0; y < frame.height; ++y) {
        const unsigned char* row = frame.rgba.data() + static_cast<std::size_t>(y) * frame.width * 4;
        for (int x = 0; x < frame.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
    }
    // Any visible pixel makes x1 at least 1, so 0 means none was found and the inside-out bounds
    // must not be used.
    if (x1 == 0) return {0, 0, 1, 1};
    Box box{std::max(0, x0 - 1), std::max(0, y0 - 1), std::min(frame.width, x1 + 1),
            std::min(frame.height, y1 + 1)};
    // As far on both sides of the pivot, so that mirroring the region mirrors the frame about the pivot.
    const double pivot = pivotX * frame.width;
    // For a frame 100 wide with pivot 0.5 and visible columns 30 to 59, the box is 29 to 61; the
    // reach is max(21, 11) = 21, which widens it to 29 to 71. Clamping to the frame can still cut
    // the longer side when the pivot is off centre.
    const double reach = std::max(pivot - box.x0, box.x1 - pivot);
    box.x0 = std::max(0, static_cast<int>(std::floor(pivot - reach)));
    box.x1 = std::min(frame.width, static_cast<int>(std::ceil(pivot + reach)));
    return box;
}

}  // namespace

Atlas PackFrames(const std::vector<FramePixels>& frames, double pivotX) {
    Atlas atlas;
    std::vector<Box> boxes;
    int widest = 0;
    for (const FramePixels& frame : frames) {
        boxes.push_back(TrimmedBox(frame, pivotX));
        const Box& b = boxes.back();
        // The narrowest usable atlas must hold the widest box and its padding; anything less would
        // let a region run past the right edge.
        widest = std::max(widest, b.x1 - b.x0 + kPadding);
    }
    // Shelves of the tallest first, on whichever width leaves the smallest picture.
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so boxes of equal height keep frame order and the same frames give the same layout,
    // which the caller compares with the previous one.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].y1 - boxes[a].y0 > boxes[b].y1 - boxes[b].y0;
    });
    // Lays the boxes out at the given width and answers the height used. With null regions it only
    // measures. Three 10x10 boxes take 12x12 slots: at width 24 two fill the first shelf, the
    // third wraps to y = 12, and the height is 24.
    const auto place = [&](int width, std::vector<AtlasRegion>* regions) {
        int x = 0, y = 0, shelf = 0;
        for (const std::size_t i : order) {
            const Box& b = boxes[i];
            const int w = b.x1 - b.x0, h = b.y1 - b.y0;
            if (x + w + kPadding > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // Half the padding goes on each side of the slot, leaving one clear pixel at the atlas
            // edge and two between neighbours.
            if (regions != nullptr) (*regions)[i] = {x + kPadding / 2, y + kPadding / 2, w, h, b.x0, b.y0};
            x += w + kPadding;
            shelf = std::max(shelf, h + kPadding);
        }
        // The last shelf is still open, so its height is not yet in y.
        return y + shelf;
    };
    int totalWidth = 0;
    for (const Box& b : boxes) totalWidth += b.x1 - b.x0 + kPadding;
    // The smallest area, then of those within a few percent of it the squarest: a long strip would near the
    // largest texture a small GPU takes.
    std::vector<std::pair<int, long>> sizes;
    long smallest = -1;
    // At totalWidth everything fits on one shelf, so a wider atlas could only add empty columns.
    for (int width = widest; width <= totalWidth; ++width) {
        const int height = place(width, nullptr);
        const long size = static_cast<long>(width) * height;
        sizes.emplace_back(width, height);
        if (smallest < 0 || size < smallest) smallest = size;
    }
    int bestWidth = widest;
    double bestRatio = -1.0;
    for (const auto& [width, height] : sizes) {
        if (static_cast<double>(width) * static_cast<double>(height) > static_cast<double>(smallest) * 1.04)
            continue;
        const double ratio = static_cast<double>(std::max<long>(width, height)) /
                             static_cast<double>(std::min<long>(width, height));
        // On equal ratios the first, narrower width stays.
        if (bestRatio < 0.0 || ratio < bestRatio) {
            bestRatio = ratio;
            bestWidth = width;
        }
    }
    // Sized before placing, because place writes regions by frame index.
    atlas.regions.resize(frames.size());
    atlas.width = bestWidth;
    atlas.height = place(bestWidth, &atlas.regions);
    // Zero bytes make the padding and unused shelf ends fully transparent.
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const AtlasRegion& r = atlas.regions[i];
        for (int row = 0; row < r.height; ++row) {
            // Copied row by row, since frame and atlas have different row lengths.
            const unsigned char* from =
                frames[i].rgba.data() +
                (static_cast<std::size_t>(r.frameY + row) * frames[i].width + r.frameX) * 4;
            unsigned char* to =
                atlas.rgba.data() + (static_cast<std::size_t>(r.y + row) * atlas.width + r.x) * 4;
            std::memcpy(to, from, static_cast<std::size_t>(r.width) * 4);
        }
    }
    return atlas;
}

bool ReadPng(const std::filesystem::path& file, FramePixels& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, because that call fills in the file's own format. Asking for
    // RGBA makes libpng convert, and PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zero stride means tightly packed rows, so rgba must hold width * height * 4 bytes.
    if (png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace artgen
