/*
 * Fades one object by reading and writing the alpha of whichever visual component it carries. The
 * component is looked up anew on each read and write, so nothing is cached between frames. Begin
 * takes the present alpha as the start, and OnUpdate then blends towards the end and writes the
 * result through SetValue.
 */
#include "support/tween/TweenAlpha_ZT.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace support {

namespace {

// The material is looked up only when there is no sprite renderer, as a sprite renderer is a renderer too.
engine::Material* FindMaterial(engine::GameObject& go) {
    // Null also when there is no renderer or it has no material; the pointer is borrowed from the
    // renderer.
    if (go.GetComponent<engine::SpriteRenderer>() != nullptr) return nullptr;
    auto* renderer = go.GetComponent<engine::Renderer>();
    return renderer != nullptr ? renderer->material().get() : nullptr;
}

}  // namespace

float TweenAlpha_ZT::value() {
    engine::GameObject& go = gameObject();
    if (auto* group = go.GetComponent<engine::CanvasGroup>()) return group->alpha;
    if (auto* sprite = go.GetComponent<engine::SpriteRenderer>()) return sprite->color.a;
    if (auto* image = go.GetComponent<engine::Image>()) return image->color.a;
    if (auto* text = go.GetComponent<engine::Text>()) return text->color.a;
    if (auto* raw = go.GetComponent<engine::RawImage>()) return raw->color.a;
    if (engine::Material* material = FindMaterial(go)) return material->color().a;
    return 1.0f;
}

// Only the first match is written: an image beside a canvas group keeps its own alpha.
void TweenAlpha_ZT::SetValue(float alpha) {
    engine::GameObject& go = gameObject();
    if (auto* group = go.GetComponent<engine::CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* sprite = go.GetComponent<engine::SpriteRenderer>()) {
        sprite->color.a = alpha;
    } else if (engine::Material* material = FindMaterial(go)) {
        // The colour is set as a whole, so it is read first to keep red, green and blue.
        engine::Color c = material->color();
        c.a = alpha;
        material->SetColor(c);
    } else if (auto* image = go.GetComponent<engine::Image>()) {
        image->color.a = alpha;
    } else if (auto* raw = go.GetComponent<engine::RawImage>()) {
        raw->color.a = alpha;
    } else if (auto* text = go.GetComponent<engine::Text>()) {
        text->color.a = alpha;
    }
}

void TweenAlpha_ZT::OnUpdate(float factor, bool) {
    // The clamp stops an overshooting curve from leaving the range: from 0.2 to 0.8, factor 0.5
    // gives 0.5 and factor 1.5 still gives 0.8.
    SetValue(from + std::clamp(factor, 0.0f, 1.0f) * (to - from));
}

TweenAlpha_ZT* TweenAlpha_ZT::Begin(engine::GameObject& go, float duration, float alpha) {
    TweenAlpha_ZT* comp = UITweener_ZT::Begin<TweenAlpha_ZT>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->value();
    comp->to = alpha;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        // The shared Begin has already enabled the component, so it has to be switched off again
        // here.
        comp->SetEnabled(false);
    }
    return comp;
}

}  // namespace support
