/*
 * Forwards the color tween's reads and writes to the Tint.h helpers.
 */
#include "engine/ui/ColorTween.h"

#include "engine/ui/Tint.h"

namespace engine {

Color ColorTween::value() {
    return ReadTint(gameObject());
}

void ColorTween::SetValue(const Color& value) {
    WriteTint(gameObject(), value);
}

}  // namespace engine
