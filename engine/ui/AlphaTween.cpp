/*
 * Forwards the float tween's reads and writes of alpha to the Tint.h helpers.
 */
#include "engine/ui/AlphaTween.h"

#include "engine/ui/Tint.h"

namespace engine {

float AlphaTween::value() {
    return ReadAlpha(gameObject());
}

void AlphaTween::SetValue(const float& value) {
    WriteAlpha(gameObject(), value);
}

}  // namespace engine
