/*
 * Builds UI objects by code: each builder creates a GameObject with a RectTransform, lays it out
 * from a Place, then adds a component configured in a callback. The builders stack: Words and
 * Lettering rest on Label, MakeButton on Picture, and those on Element, so parenting and layout
 * happen in one place. Among siblings, creation order decides what draws on top, which Lettering
 * relies on.
 */
#include "engine/ui/UiBuilding.h"

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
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
#include "engine/ui/TextShadow.h"

namespace engine::ui {

namespace {

// Copies a Place onto the object's RectTransform and hands the object back, so Element and
// RootElement can return the call directly. The object must have been created with a
// RectTransform, or RectOf asserts.
GameObject* LaidOut(GameObject* object, const Place& place) {
    RectTransform& rect = RectOf(*object);
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return object;
}

}  // namespace

// Anchors at opposite corners make the size a difference from the parent's, so the margin counts
// twice, once for each side: a margin of 20 gives -40, and a 300 x 200 parent leaves 260 x 160.
Place Fill(float margin) {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * margin, -2.0f * margin}};
}

// With a size of zero the edges lie exactly on the anchors: x from 0.25 to 0.75 in a parent 400
// wide covers 100 to 300.
Place Band(Vector2 min, Vector2 max) {
    return {min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
}

// The anchor doubles as the pivot, so the same corner of box and parent are matched: anchor {1, 1}
// with position {-10, -10} puts the box's top right corner 10 units inside the parent's.
Place At(Vector2 anchor, Vector2 position, Vector2 size) {
    return {anchor, anchor, anchor, position, size};
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::CreateWith<RectTransform>(name);
    root->AddComponent<Canvas>([&](Canvas& canvas) { canvas.sortingOrder = sortingOrder; });
    root->AddComponent<CanvasScaler>([](CanvasScaler& scaler) {
        scaler.referenceResolution = kReference;
        scaler.matchWidthOrHeight = 1.0f;
    });
    // Canvases share one event system: a further one is created only while none is current.
    if (EventSystem::current() == nullptr) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    return root;
}

RectTransform& RectOf(GameObject& element) {
    auto* rect = dynamic_cast<RectTransform*>(&element.transform());
    WUMPETS_ASSERT(rect != nullptr);
    return *rect;
}

GameObject* Element(Transform& parent, const std::string& name, const Place& place) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name);
    object->transform().SetParent(&parent, false);
    return LaidOut(object, place);
}

GameObject* RootElement(const std::string& name, const Place& place) {
    return LaidOut(GameObject::CreateWith<RectTransform>(name), place);
}

Image* Picture(Transform& parent, const std::string& name, std::string_view sprite, const Place& place,
               bool catchesTouches) {
    GameObject* object = Element(parent, name, place);
    return object->AddComponent<Image>([&](Image& image) {
        image.sprite = Resources::Load<Sprite>(sprite);
        image.preserveAspect = true;
        image.raycastTarget = catchesTouches;
    });
}

Text* Label(Transform& parent, const std::string& name, const std::string& text, const Place& place,
            int fontSize, TextAnchor alignment) {
    GameObject* object = Element(parent, name, place);
    return object->AddComponent<Text>([&](Text& label) {
        label.text = text;
        label.fontSize = fontSize;
        label.alignment = alignment;
        label.color = kInk;
        label.raycastTarget = false;
    });
}

Text* Words(Transform& parent, const std::string& name, std::string_view msgid, const Place& place,
            int fontSize, TextAnchor alignment) {
    // The label starts empty because Localize is what gives it its text.
    Text* label = Label(parent, name, "", place, fontSize, alignment);
    label->resizeTextForBestFit = true;
    // Keeps the minimum from passing the maximum: a 12 point label may not shrink at all, a 40
    // point one may go down to 16.
    label->resizeTextMinSize = std::min(fontSize, 16);
    label->resizeTextMaxSize = fontSize;
    i18n::Localize(*label, std::string(msgid));
    return label;
}

Text* Lettering(Transform& parent, const std::string& name, std::string_view msgid, const Place& place,
                int fontSize, Color color) {
    // Dark copies made first, so they draw under the words: four around them for the outline the art draws
    // its words with, and one below for the shadow. Big words need a deeper shadow to stand off a busy
    // backdrop.
    const float rim = std::max(2.0f, static_cast<float>(fontSize) * 0.035f);
    // The floors hold for small lettering: size 40 gets a rim of 2 and a depth of 6, while size
    // 200 gets 7 and 12.
    const float depth = std::max(6.0f, static_cast<float>(fontSize) * 0.06f);
    // The shadow comes first, so the four outline copies cover it where they overlap.
    const Vector2 offsets[] = {{depth * 0.7f, -depth}, {-rim, -rim}, {rim, -rim}, {-rim, rim}, {rim, rim}};
    std::vector<Text*> copies;
    for (const Vector2 offset : offsets) {
        Text* copy = Label(parent, name + "Shadow", "", place, fontSize, TextAnchor::MiddleCenter);
        RectOf(copy->gameObject()).SetAnchoredPosition(place.position + offset);
        copy->fontStyle = FontStyle::Bold;
        copy->supportRichText = false;
        copy->resizeTextForBestFit = true;
        copy->resizeTextMaxSize = fontSize;
        copies.push_back(copy);
    }
    Text* words = Words(parent, name, msgid, place, fontSize, TextAnchor::MiddleCenter);
    words->fontStyle = FontStyle::Bold;
    words->color = color;
    words->supportRichText = false;
    // Linked in a second pass, since the words must be created after the copies to draw over them.
    // The shared minimum size lets copies and words shrink within the same limits.
    for (Text* copy : copies) {
        copy->resizeTextMinSize = words->resizeTextMinSize;
        copy->gameObject().AddComponent<TextShadow>(
            [&](TextShadow& shadow) { shadow.source = words->ref<Text>(); });
    }
    return words;
}

Button* MakeButton(Transform& parent, const std::string& name, std::string_view sprite, const Place& place) {
    // The picture must catch touches here, unlike a plain Picture, because the Button sits on the
    // same object.
    Image* image = Picture(parent, name, sprite, place, true);
    return image->gameObject().AddComponent<Button>([](Button& button) {
        // White is the neutral tint: multiplied with the picture's colours it changes nothing.
        button.colors.disabledColor = {1.0f, 1.0f, 1.0f, 1.0f};
    });
}

}  // namespace engine::ui
