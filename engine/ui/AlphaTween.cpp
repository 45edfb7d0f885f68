#include "engine/ui/AlphaTween.h"

#include "engine/ui/Tint.h"

namespace engine {

float AlphaTween::value() {
    return ReadAlpha(gameObject());
}

void AlphaTween::SetValue(float value) {
    WriteAlpha(gameObject(), value);
}

void AlphaTween::OnUpdate(float factor, bool) {
    SetValue(Mathf::LerpUnclamped(from, to, factor));
}

}  // namespace engine
