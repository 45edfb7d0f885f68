#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The colour an object shows, as tweens see it: the first present of its UI graphic (image, raw image,
// text), its sprite renderer and the material of its renderer. Reading an object without any gives
// opaque white; writing one does nothing and returns false.
Color ReadTint(GameObject& object);
bool WriteTint(GameObject& object, const Color& color);

// The object's alpha: its canvas group's when it has one, else its tint's alpha. Writing keeps the
// other colour channels.
float ReadAlpha(GameObject& object);
bool WriteAlpha(GameObject& object, float alpha);

}  // namespace engine
