#pragma once

#include <string>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// A 1280 x 720 screen with one canvas at scale 1 and an event system. Screen point (640, 360) is the
// canvas centre, where anchored positions are measured from.
class UiFixture : public HeadlessFixture {
protected:
    UiFixture() {
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = root->AddComponent<Canvas>();
        GameObject* systemObject = GameObject::Create("EventSystem");
        system = systemObject->AddComponent<EventSystem>();
        LayoutCanvases(Screen::width(), Screen::height());
    }

    // A child rectangle centred at `centre` (screen pixels) with an image on it.
    GameObject* Box(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        object->transform().SetParent(parent ? &parent->transform() : &canvas->transform(), false);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.SetSizeDelta(size);
        const Vector2 parentCentre =
            parent ? ScreenBounds(static_cast<RectTransform&>(parent->transform()), *canvas).center()
                   : Vector2(640.0f, 360.0f);
        rect.SetAnchoredPosition(centre - parentCentre);
        object->AddComponent<Image>();
        return object;
    }

    // A mouse press and release at the point, over the frames Input needs for them.
    void Tap(Vector2 at) {
        Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseMove, at));
        Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseDown, at));
        Input::QueueEvent(InputEvent::Mouse(InputEvent::Type::MouseUp, at));
        RunFrames(2);
    }

    // A finger drag in `steps` frames, released at the end unless asked not to.
    void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
        Input::QueueEvent(InputEvent::Finger(InputEvent::Type::FingerDown, 7, from));
        RunFrames(1);
        for (int k = 1; k <= steps; ++k) {
            Input::QueueEvent(InputEvent::Finger(
                InputEvent::Type::FingerMove, 7,
                Vector2::Lerp(from, to, static_cast<float>(k) / static_cast<float>(steps))));
            RunFrames(1);
        }
        if (release) {
            Input::QueueEvent(InputEvent::Finger(InputEvent::Type::FingerUp, 7, to));
            RunFrames(1);
        }
    }

    Canvas* canvas = nullptr;
    EventSystem* system = nullptr;
};

}  // namespace engine::testing
