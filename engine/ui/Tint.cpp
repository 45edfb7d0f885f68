/*
 * Reads and writes an object's colour and alpha by probing its components in a fixed order. The
 * alpha pair looks for a CanvasGroup first and otherwise goes through the tint pair.
 */
#include "engine/ui/Tint.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Color ReadTint(GameObject& object) {
    if (auto* graphic = object.GetComponent<Graphic>()) return graphic->color;
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) return sprite->color;
    // The read and write chains must test components in the same order, or a tween would start
    // from one component's colour and change another's.
    if (auto* renderer = object.GetComponent<Renderer>()) return renderer->material()->color();
    return Color(1.0f, 1.0f, 1.0f, 1.0f);
}

bool WriteTint(GameObject& object, const Color& color) {
    if (auto* graphic = object.GetComponent<Graphic>()) {
        graphic->color = color;
    } else if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
        sprite->color = color;
    } else if (auto* renderer = object.GetComponent<Renderer>()) {
        renderer->material()->SetColor(color);
    } else {
        return false;
    }
    return true;
}

float ReadAlpha(GameObject& object) {
    if (auto* group = object.GetComponent<CanvasGroup>()) return group->alpha;
    return ReadTint(object).a;
}

bool WriteAlpha(GameObject& object, float alpha) {
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        // The tint keeps its own alpha here.
        group->alpha = alpha;
        return true;
    }
    // With nothing to tint this reads white, and WriteTint then returns false.
    Color color = ReadTint(object);
    color.a = alpha;
    return WriteTint(object, color);
}

}  // namespace engine
