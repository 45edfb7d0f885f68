#pragma once

#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// A text file shipped with the game (a level, a localization table), registered under its resource path.
class TextAsset : public Object {
public:
    std::string text;

    TextAsset() = default;
    TextAsset(std::string assetName, std::string content)
        : Object(std::move(assetName)), text(std::move(content)) {}
    // The text as raw bytes (it is stored as read).
    const std::string& bytes() const { return text; }
};

}  // namespace engine
