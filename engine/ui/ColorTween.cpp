#include "engine/ui/ColorTween.h"

#include "engine/ui/Tint.h"

namespace engine {

Color ColorTween::value() {
    return ReadTint(gameObject());
}

void ColorTween::SetValue(const Color& value) {
    WriteTint(gameObject(), value);
}

void ColorTween::OnUpdate(float factor, bool) {
    SetValue(Color(Mathf::LerpUnclamped(from.r, to.r, factor), Mathf::LerpUnclamped(from.g, to.g, factor),
                   Mathf::LerpUnclamped(from.b, to.b, factor), Mathf::LerpUnclamped(from.a, to.a, factor)));
}

}  // namespace engine
