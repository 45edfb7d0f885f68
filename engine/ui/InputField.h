#pragma once

#include <cstdint>

#include <string>

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Text;

// A one-line (or multi-line) text entry. Selecting it starts editing: the operating system's text input
// is switched on, typed text (any language, UTF-8) is inserted at the caret or replaces the selection,
// and the arrow keys, Home, End, Backspace, Delete, Shift (extends the selection) and Ctrl+A work. Return
// submits a single-line field; Escape gives back the text it had when editing began; deselecting ends
// the edit. Positions (caret, selection) count characters (code points), not bytes.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, EmailAddress, Password };
    enum class LineType { SingleLine, MultiLineNewline };

    // Shows the text (masked for passwords); the field turns its rich text off.
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    // Most characters the text may hold; 0 for no limit.
    int characterLimit = 0;
    char32_t asteriskChar = U'*';
    // Caret blinks per second.
    float caretBlinkRate = 0.85f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    // Every change of the text while editing or by SetText.
    UIEvent<const std::string&> onValueChanged;
    // Editing ended (deselected, submitted or cancelled), with the final text.
    UIEvent<const std::string&> onEndEdit;
    // Return was pressed in a single-line field.
    UIEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Filters the text as typing would (content type, line type, limit) and calls onValueChanged when it
    // changed. The caret goes to the end.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // What the label shows: the text, or one asterisk per character for a password.
    std::string displayText() const;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    int caretPosition() const { return focus_; }
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return focus_; }
    bool hasSelection() const { return anchor_ != focus_; }
    // Clamped to the text; collapses the selection.
    void SetCaretPosition(int position);
    void SetSelection(int anchor, int focus);
    // The caret's blink phase: true while it is drawn.
    bool caretVisible() const;

    // The editing operations the keyboard maps to; they do nothing while the field is not being edited.
    // Text that does not fit the content type is dropped character by character, and what would pass the
    // limit is cut off.
    void InsertText(const std::string& utf8);
    void Backspace();
    void DeleteForward();
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void SelectAll();
    void Submit();
    void Cancel();

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::u32string Filter(std::u32string_view input, const std::u32string& kept) const;
    void Replace(std::u32string_view inserted);
    void Changed();
    void UpdateLabel();
    void HandleKeys();
    bool Repeats(KeyCode key);
    void EndEdit();
    // The character index under a screen point, or -1 when it cannot be told.
    int IndexAt(Vector2 screen) const;

    std::string text_;
    std::u32string chars_;
    std::string textAtActivation_;
    std::int64_t activationFrame_ = -1;
    int anchor_ = 0;
    int focus_ = 0;
    bool focused_ = false;
    float focusTime_ = 0.0f;
    KeyCode heldKey_ = KeyCode::None;
    float heldFor_ = 0.0f;
    float repeatClock_ = 0.0f;
};

}  // namespace engine
