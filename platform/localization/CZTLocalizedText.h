#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Corvane::Zentrio {

// Sits beside a text label and writes its key's text in the shown language into it, optionally with a
// font size and position per language.
class CZTLocalizedText : public engine::Component {
public:
    std::string key;
    int englishSize = 14;
    int spanishSize = 14;
    bool isSized = false;
    bool isChangedPosition = false;
    engine::Vector2 englishPosition;
    engine::Vector2 spanishPosition;
    // Set by code: while set, the label keeps whatever it shows.
    bool suppress = false;

    void SetKey(std::string newKey);
    void SetText();
};

}  // namespace Corvane::Zentrio
