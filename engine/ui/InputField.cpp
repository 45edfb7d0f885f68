/*
 * Edits text from keys, text events and pointer presses. chars_ holds the text as code points and
 * is what edits change; text_ is its UTF-8 form, refreshed together with the label after a change.
 * Typing and deleting pass through Replace, which filters, applies the limit, sets the caret and
 * calls Changed. Editing runs from ActivateInputField to EndEdit, and in between Update polls the
 * keys. anchor_ and focus_ are the two ends of the selection as indices into chars_, equal when
 * there is only a caret.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Unscaled seconds, so keys repeat at the same pace when game time is slowed or paused.
constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 0.05f;

bool IsEmailCharacter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    constexpr std::u32string_view specials = U"!#$%&'*+-/=?^_`{|}~.@";
    return specials.find(c) != std::u32string_view::npos;
}

}  // namespace

// `kept` is the text that stays around the insertion; only its '@' matters here, since an address
// gets no second one. With "ann@x" kept, "b@c" comes out as "bc".
std::u32string InputField::Filter(std::u32string_view input, const std::u32string& kept) const {
    std::u32string out;
    bool hasAt = kept.find(U'@') != std::u32string::npos;
    for (char32_t c : input) {
        if (c == U'\r') c = U'\n';
        if (c == U'\n') {
            if (lineType == LineType::SingleLine || contentType != ContentType::Standard) continue;
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        if (contentType == ContentType::EmailAddress) {
            if (!IsEmailCharacter(c)) continue;
            if (c == U'@') {
                if (hasAt) continue;
                hasAt = true;
            }
        }
        out.push_back(c);
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    SetTextWithoutNotify(value);
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    chars_ = Filter(utf8::Decode(value), {});
    // Counted after filtering, so dropped characters use up none of the limit.
    if (characterLimit > 0 && chars_.size() > static_cast<std::size_t>(characterLimit))
        chars_.resize(static_cast<std::size_t>(characterLimit));
    text_ = utf8::Encode(chars_);
    anchor_ = focus_ = static_cast<int>(chars_.size());
    UpdateLabel();
}

std::string InputField::displayText() const {
    // The mask has one code point per character, so caret and selection indices fit the label as
    // well.
    if (contentType == ContentType::Password)
        return utf8::Encode(std::u32string(chars_.size(), asteriskChar));
    return text_;
}

void InputField::SetCaretPosition(int position) {
    SetSelection(position, position);
}

void InputField::SetSelection(int anchor, int focus) {
    const int length = static_cast<int>(chars_.size());
    anchor_ = std::clamp(anchor, 0, length);
    focus_ = std::clamp(focus, 0, length);
    // Restarts the blink, so the caret is visible right after each move.
    focusTime_ = Time::unscaledTime();
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    // A rate of zero or less means a steady caret and keeps the division below valid. At 0.85 the
    // period is about 1.18 seconds, its first half visible.
    if (caretBlinkRate <= 0.0f) return true;
    const float period = 1.0f / caretBlinkRate;
    return std::fmod(Time::unscaledTime() - focusTime_, period) < period * 0.5f;
}

void InputField::ActivateInputField() {
    // Selection and click both lead here; the focused_ test keeps the second from selecting
    // everything again and replacing the text Cancel returns to.
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    activationFrame_ = Time::frameCount();
    textAtActivation_ = text_;
    // A key already held when editing starts does not repeat until pressed again.
    heldKey_ = KeyCode::None;
    SetSelection(0, static_cast<int>(chars_.size()));
    Rect area;
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        if (Canvas* root = RootCanvasOf(*rect)) area = ScreenBounds(*rect, *root);
    }
    TextInput::Start(area);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit();
}

void InputField::EndEdit() {
    // Cleared before the event, so DeactivateInputField called from a handler returns at once
    // instead of raising onEndEdit again.
    focused_ = false;
    anchor_ = focus_;
    TextInput::Stop();
    onEndEdit.Invoke(text_);
}

void InputField::Replace(std::u32string_view inserted) {
    const auto lo = static_cast<std::size_t>(std::min(anchor_, focus_));
    const auto hi = static_cast<std::size_t>(std::max(anchor_, focus_));
    std::u32string kept = chars_.substr(0, lo) + chars_.substr(hi);
    // Filtered against what remains, so an '@' inside the selection can be replaced by a new one.
    std::u32string accepted = Filter(inserted, kept);
    if (characterLimit > 0) {
        // Kept text can exceed the limit if characterLimit was lowered later; the test stops the
        // unsigned subtraction from wrapping.
        const std::size_t room = kept.size() >= static_cast<std::size_t>(characterLimit)
                                     ? 0
                                     : static_cast<std::size_t>(characterLimit) - kept.size();
        if (accepted.size() > room) accepted.resize(room);
    }
    // With a selection, an empty insertion still deletes the selected characters, which is how
    // Backspace and DeleteForward work.
    if (accepted.empty() && lo == hi) return;
    // Selecting 1 to 3 in "hello" and typing "XY" keeps "hlo", gives "hXYlo" and puts the caret at
    // 3. The caret is set after chars_, whose length clamps it, and before Changed, so handlers
    // see it in place.
    chars_ = kept.substr(0, lo) + accepted + kept.substr(lo);
    SetCaretPosition(static_cast<int>(lo + accepted.size()));
    Changed();
}

void InputField::Changed() {
    const std::string before = text_;
    text_ = utf8::Encode(chars_);
    UpdateLabel();
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::InsertText(const std::string& utf8Text) {
    if (!focused_) return;
    Replace(utf8::Decode(utf8Text));
}

void InputField::Backspace() {
    if (!focused_) return;
    if (!hasSelection()) {
        if (focus_ == 0) return;
        anchor_ = focus_ - 1;
    }
    Replace({});
}

void InputField::DeleteForward() {
    if (!focused_) return;
    if (!hasSelection()) {
        if (focus_ >= static_cast<int>(chars_.size())) return;
        anchor_ = focus_ + 1;
    }
    Replace({});
}

void InputField::MoveLeft(bool extend) {
    if (!focused_) return;
    // A plain arrow with a selection only collapses it to its left end; MoveRight uses the right
    // end.
    if (!extend && hasSelection()) {
        SetCaretPosition(std::min(anchor_, focus_));
        return;
    }
    const int to = std::max(focus_ - 1, 0);
    SetSelection(extend ? anchor_ : to, to);
}

void InputField::MoveRight(bool extend) {
    if (!focused_) return;
    if (!extend && hasSelection()) {
        SetCaretPosition(std::max(anchor_, focus_));
        return;
    }
    const int to = std::min(focus_ + 1, static_cast<int>(chars_.size()));
    SetSelection(extend ? anchor_ : to, to);
}

void InputField::MoveHome(bool extend) {
    if (!focused_) return;
    SetSelection(extend ? anchor_ : 0, 0);
}

void InputField::MoveEnd(bool extend) {
    if (!focused_) return;
    const int end = static_cast<int>(chars_.size());
    SetSelection(extend ? anchor_ : end, end);
}

void InputField::SelectAll() {
    if (!focused_) return;
    SetSelection(0, static_cast<int>(chars_.size()));
}

void InputField::Submit() {
    if (!focused_) return;
    // Handlers of onSubmit run while the field is still focused; onEndEdit follows.
    onSubmit.Invoke(text_);
    EndEdit();
}

void InputField::Cancel() {
    if (!focused_) return;
    if (text_ != textAtActivation_) {
        chars_ = utf8::Decode(textAtActivation_);
        // Going through Changed tells onValueChanged of the restored text before onEndEdit is
        // raised.
        Changed();
    }
    EndEdit();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        label->supportRichText = false;
        label->text = displayText();
    }
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(chars_.empty());
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& data) {
    // Read before the base call, which may select the field and so start editing; that first press
    // then leaves the whole text selected.
    const bool wasFocused = focused_;
    Selectable::OnPointerDown(data);
    if (!wasFocused || !focused_) return;
    // A press on a field already being edited puts the caret there (at the end when the font is unknown).
    const int index = IndexAt(data.position);
    if (index < 0) {
        MoveEnd(false);
    } else {
        SetCaretPosition(index);
    }
}

int InputField::IndexAt(Vector2 screen) const {
    const FontMetrics* metrics = UIFontMetrics();
    Text* label = textComponent.get();
    auto* rect = label ? dynamic_cast<RectTransform*>(&label->transform()) : nullptr;
    Canvas* root = rect ? RootCanvasOf(*rect) : nullptr;
    Vector2 local;
    // root is null whenever the label or its rectangle is, so one test covers all three.
    if (!metrics || !root || !ScreenToLocal(*rect, *root, screen, local)) return -1;
    const Rect r = rect->rect();
    const float scale = root->scaleFactor > 0.0f ? root->scaleFactor : 1.0f;
    TextLayoutSettings settings = SettingsFor(*label, r.size(), scale);
    // The layout must match what the label shows, hence no rich text and the masked string for
    // passwords; otherwise the index could point at another character.
    settings.richText = false;
    settings.wrap = lineType != LineType::SingleLine;
    const TextLayout layout = LayoutText(displayText(), settings, *metrics);
    // From local units with y up to pixels from the top-left corner with y down: at scale 2, xMin
    // -100 and yMax 20, the point (-40, 5) becomes (120, 30).
    return IndexAtPoint(layout, Vector2((local.x - r.xMin()) * scale, (r.yMax() - local.y) * scale));
}

void InputField::OnPointerClick(PointerEventData&) {
    // Return and Escape end the edit without deselecting, so a click must be able to start it
    // again.
    ActivateInputField();
}

void InputField::Start() {
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

bool InputField::Repeats(KeyCode key) {
    if (Input::GetKeyDown(key)) {
        // One key repeats at a time: a newly pressed key takes over and the older one stops, even
        // if still held.
        heldKey_ = key;
        heldFor_ = 0.0f;
        repeatClock_ = 0.0f;
        return true;
    }
    if (heldKey_ != key || !Input::GetKey(key)) return false;
    heldFor_ += Time::unscaledDeltaTime();
    // With frames of 1/32 second the delay is reached on frame 16 after the press, the first
    // repeat comes on frame 17 and others on every second frame after.
    if (heldFor_ < kRepeatDelay) return false;
    repeatClock_ += Time::unscaledDeltaTime();
    if (repeatClock_ < kRepeatInterval) return false;
    repeatClock_ = 0.0f;
    return true;
}

void InputField::HandleKeys() {
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (Repeats(KeyCode::Backspace)) Backspace();
    if (Repeats(KeyCode::Delete)) DeleteForward();
    if (Repeats(KeyCode::LeftArrow)) MoveLeft(shift);
    if (Repeats(KeyCode::RightArrow)) MoveRight(shift);
    if (Input::GetKeyDown(KeyCode::Home)) MoveHome(shift);
    if (Input::GetKeyDown(KeyCode::End)) MoveEnd(shift);
    if (control && Input::GetKeyDown(KeyCode::A)) SelectAll();
    // The Return that started the typing (pressing the focused field) does not also end it.
    const bool enter = (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) &&
                       Time::frameCount() != activationFrame_;
    if (enter) {
        if (lineType == LineType::SingleLine) {
            // Editing is over, so this frame's Escape and typed text are skipped.
            Submit();
            return;
        }
        Replace(U"\n");
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Cancel();
        return;
    }
    // While Ctrl is held the text events are shortcuts, not typing.
    if (!control && !Input::inputString().empty()) InsertText(Input::inputString());
}

void InputField::Update() {
    Selectable::Update();
    if (focused_) HandleKeys();
}

}  // namespace engine
