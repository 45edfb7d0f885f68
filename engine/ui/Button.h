#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A control that calls its onClick listeners when it is clicked (pressed and released over it without a
// drag) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks it from code (scripted runs, keyboard): the same checks as a real click.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
