/*
 * Lets the tween read and write the transform's local scale directly.
 */
#include "engine/ui/ScaleTween.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 ScaleTween::value() {
    return transform().localScale();
}

void ScaleTween::SetValue(const Vector3& value) {
    transform().SetLocalScale(value);
}

}  // namespace engine
