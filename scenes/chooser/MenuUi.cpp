/*
 * Builds UI elements as children of a given transform, each placed by a Place and returned for
 * more wiring. Control nests: Element makes and places the object, Picture and Label add an image
 * or text to it, and Words, Lettering and MakeButton refine those. A Place carries offsets in
 * canvas units, so parents should sit under a root from MakeCanvas, which sets the scale.
 */
#include "scenes/chooser/MenuUi.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/overlay/TextShadow.h"

namespace scenes::menu_ui {

Place Fill(float margin) {
    // With the anchors on the parent's corners, size counts as a difference from the parent's
    // size, so a margin is taken twice: Fill(30) in a 600 x 100 parent gives 540 x 40.
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * margin, -2.0f * margin}};
}

Place Band(engine::Vector2 min, engine::Vector2 max) {
    return {min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
}

Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    // The anchor doubles as the pivot, so offsets run from the matching corner or edge: {1, 1}
    // with {-6, -6} puts the top right corner 6 units inside the parent's.
    return {anchor, anchor, anchor, position, size};
}

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name);
    root->AddComponent<engine::Canvas>([&](engine::Canvas& canvas) { canvas.sortingOrder = sortingOrder; });
    root->AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& scaler) {
        scaler.referenceResolution = kReference;
        // 1 means match the height alone: a 4:3 screen is still 1080 units high, but 1440 wide.
        scaler.matchWidthOrHeight = 1.0f;
    });
    // Canvases share one event system, so a second canvas adds none.
    if (engine::EventSystem::current() == nullptr)
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return root;
}

engine::RectTransform& RectOf(engine::GameObject& object) {
    // The cast is unchecked: pass only objects created with a RectTransform, as MakeCanvas and
    // Element do.
    return static_cast<engine::RectTransform&>(object.transform());
}

engine::GameObject* Element(engine::Transform& parent, const std::string& name, const Place& place) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name);
    object->transform().SetParent(&parent, false);
    engine::RectTransform& rect = RectOf(*object);
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return object;
}

engine::Image* Picture(engine::Transform& parent, const std::string& name, std::string_view sprite,
                       const Place& place, bool catchesTouches) {
    engine::GameObject* object = Element(parent, name, place);
    return object->AddComponent<engine::Image>([&](engine::Image& image) {
        image.sprite = engine::Resources::Load<engine::Sprite>(sprite);
        image.preserveAspect = true;
        image.raycastTarget = catchesTouches;
    });
}

engine::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                    const Place& place, int fontSize, engine::TextAnchor alignment) {
    engine::GameObject* object = Element(parent, name, place);
    return object->AddComponent<engine::Text>([&](engine::Text& label) {
        label.text = text;
        label.fontSize = fontSize;
        label.alignment = alignment;
        label.color = kInk;
        // Words on a button must not take the touch meant for the image under them.
        label.raycastTarget = false;
    });
}

engine::Text* Words(engine::Transform& parent, const std::string& name, std::string_view msgid,
                    const Place& place, int fontSize, engine::TextAnchor alignment) {
    engine::Text* label = Label(parent, name, "", place, fontSize, alignment);
    label->resizeTextForBestFit = true;
    // Keeps the smallest size from passing the largest: size 40 may shrink to 16, while size 12
    // stays at 12.
    label->resizeTextMinSize = std::min(fontSize, 16);
    label->resizeTextMaxSize = fontSize;
    engine::i18n::Localize(*label, std::string(msgid));
    return label;
}

engine::Text* Lettering(engine::Transform& parent, const std::string& name, std::string_view msgid,
                        const Place& place, int fontSize, engine::Color color) {
    // Dark copies made first, so they draw under the words: four around them for the outline the art draws
    // its words with, and one below for the shadow. Big words need a deeper shadow to stand off a busy
    // backdrop.
    const float rim = std::max(2.0f, static_cast<float>(fontSize) * 0.035f);
    // Both offsets grow with the font but have a floor: size 40 gives a rim of 2 and a depth of 6,
    // size 200 gives 7 and 12.
    const float depth = std::max(6.0f, static_cast<float>(fontSize) * 0.06f);
    // The deep shadow comes first, so the four rim copies draw over it.
    const engine::Vector2 offsets[] = {
        {depth * 0.7f, -depth}, {-rim, -rim}, {rim, -rim}, {-rim, rim}, {rim, rim}};
    std::vector<engine::Text*> copies;
    for (const engine::Vector2 offset : offsets) {
        engine::Text* copy =
            Label(parent, name + "Shadow", "", place, fontSize, engine::TextAnchor::MiddleCenter);
        // Label has already put the copy at the words' own place; this shifts it by its offset.
        RectOf(copy->gameObject()).SetAnchoredPosition(place.position + offset);
        copy->fontStyle = engine::FontStyle::Bold;
        copy->supportRichText = false;
        copy->resizeTextForBestFit = true;
        copy->resizeTextMaxSize = fontSize;
        copies.push_back(copy);
    }
    engine::Text* words = Words(parent, name, msgid, place, fontSize, engine::TextAnchor::MiddleCenter);
    words->fontStyle = engine::FontStyle::Bold;
    words->color = color;
    words->supportRichText = false;
    for (engine::Text* copy : copies) {
        // The same size range as the words, so that a copy shrinks as they do. This needs a second
        // loop, because the words are made after their copies.
        copy->resizeTextMinSize = words->resizeTextMinSize;
        copy->gameObject().AddComponent<Corvane::Zentrio::TextShadow>(
            [&](Corvane::Zentrio::TextShadow& shadow) { shadow.source = words->ref<engine::Text>(); });
    }
    return words;
}

engine::Button* MakeButton(engine::Transform& parent, const std::string& name, std::string_view sprite,
                           const Place& place) {
    engine::Image* image = Picture(parent, name, sprite, place, true);
    return image->gameObject().AddComponent<engine::Button>([](engine::Button& button) {
        // White is a neutral tint, so the sprite looks the same when disabled.
        button.colors.disabledColor = {1.0f, 1.0f, 1.0f, 1.0f};
    });
}

}  // namespace scenes::menu_ui
