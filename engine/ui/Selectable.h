#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

// The tints of a control's visual states, multiplied by colorMultiplier.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds (real time) a change of tint takes; 0 is at once.
    float fadeDuration = 0.1f;
};

// The base of controls the player presses: interactable or not (also through canvas groups above),
// and a visual state (normal, highlighted under the mouse, pressed, selected, disabled) shown as a tint
// of its target graphic. The tint goes to Graphic::stateTint, so the graphic's own colour stays the
// scene's and its tweens'.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the tint goes to; the object's own graphic when empty at Awake.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable itself and not under a canvas group that says otherwise.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return hoverCount_ > 0; }
    bool isPointerDown() const { return pointerDown_; }
    // Makes this the event system's selected element.
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Shows the present state: at once, or fading when `fade`.
    void RefreshState(bool fade);

private:
    Color TintFor(SelectionState state) const;

    bool interactable_ = true;
    int hoverCount_ = 0;
    bool pointerDown_ = false;
    bool selected_ = false;
    Color fadeFrom_{1.0f, 1.0f, 1.0f, 1.0f};
    Color fadeTo_{1.0f, 1.0f, 1.0f, 1.0f};
    float fadeElapsed_ = 0.0f;
    float fadeLength_ = 0.0f;
    SelectionState shown_ = SelectionState::Normal;
};

}  // namespace engine
