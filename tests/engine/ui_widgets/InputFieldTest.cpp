/*
 * Checks one text field's focus, caret, selection, filtering and events, either through queued
 * input events or by calling the field directly. The fixture builds the field with a child label
 * and records what it reports: its text events go to string lists, and its requests for system
 * text input go through a replaced handler. Tests that queue input must run frames before they
 * look at the result, while direct calls are checked at once. Caret positions and limits count
 * characters, not UTF-8 bytes.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// The test framework constructs a new fixture for each test, so the recorded lists start empty and
// can be compared whole.
class InputFieldTest : public testing::UiFixture {
protected:
    InputFieldTest() {
        GameObject* object = Box("field", {640, 360}, {300, 50});
        GameObject* labelObject = GameObject::CreateWith<RectTransform>("label");
        labelObject->transform().SetParent(&object->transform(), false);
        label = labelObject->AddComponent<Text>();
        field = object->AddComponent<InputField>([&](InputField& f) { f.textComponent = Ref<Text>(label); });
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
        // SetHandler hands back the handler it replaces. The lambda captures this, so the
        // destructor has to put the old one back, or a later focus change would call into a
        // destroyed fixture.
        previousHandler = TextInput::SetHandler([this](bool active, const Rect& area) {
            osInput.push_back(active);
            osArea = area;
        });
    }
    ~InputFieldTest() override { TextInput::SetHandler(previousHandler); }

    // Focuses the field with the caret at the end.
    void Edit(const std::string& start = {}) {
        // Activating selects the whole text, so MoveEnd(false) has to come last to drop that
        // selection. Without it the first InsertText would replace the start text instead of
        // adding to it.
        field->SetTextWithoutNotify(start);
        field->ActivateInputField();
        field->MoveEnd(false);
    }
    void Key(KeyCode key) {
        // Down and up are queued together, which makes a short press and not a hold. A test of key
        // repeat has to queue the two events itself, with frames between them.
        Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, key));
        Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, key));
        RunFrames(2);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes, ended, submitted;
    std::vector<bool> osInput;
    Rect osArea;
    TextInput::Handler previousHandler;
};

TEST_F(InputFieldTest, TappingFocusesItAndAsksForTheSystemTextInput) {
    Tap({640, 360});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(osInput, (std::vector<bool>{true}));
    // The field is 300 wide and centred on x = 640, so its left edge is 640 - 150 = 490.
    EXPECT_NEAR(osArea.x, 490.0f, 0.01f);
    EXPECT_NEAR(osArea.width, 300.0f, 0.01f);
    // This point is outside the field, so the tap takes the focus away, which also ends the edit
    // and turns the system input off.
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(osInput, (std::vector<bool>{true, false}));
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, TypedTextWithAccentsGoesInAtTheCaret) {
    Tap({640, 360});
    Input::QueueEvent(InputEvent::TextTyped("Zoë"));
    RunFrames(1);
    Input::QueueEvent(InputEvent::TextTyped(" 日本"));
    RunFrames(1);
    EXPECT_EQ(field->text(), "Zoë 日本");
    // Six characters, though they take 11 bytes in UTF-8.
    EXPECT_EQ(field->caretPosition(), 6);
    // Two steps left take the caret from 6 to 4, just after the space, so Backspace removes the
    // space and leaves the caret at 3, where the next typed character goes in.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Zoë日本") << "backspace removes one whole character";
    Input::QueueEvent(InputEvent::TextTyped("ß"));
    RunFrames(1);
    EXPECT_EQ(field->text(), "Zoëß日本");
    EXPECT_EQ(label->text, "Zoëß日本");
    // With rich text off, typed tags show as plain characters and are not read as markup.
    EXPECT_FALSE(label->supportRichText);
    EXPECT_EQ(changes.back(), "Zoëß日本");
}

// Each case starts from "héllo" with the caret at 5 and nothing selected. The é is two bytes long,
// so stepping or deleting by bytes would give a wrong caret or broken text.
TEST_F(InputFieldTest, CaretAndSelectionEditing) {
    struct Case {
        const char* name;
        void (*edit)(InputField&);
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"home then type",
         [](InputField& f) {
             f.MoveHome(false);
             f.InsertText("x");
         },
         "xhéllo", 1},
        {"select two left, replace",
         [](InputField& f) {
             // The caret goes from 5 to 3 with the anchor left at 5, so "lo" is selected and the
             // insert replaces it.
             f.MoveLeft(true);
             f.MoveLeft(true);
             f.InsertText("p!");
         },
         "hélp!", 5},
        {"select all, delete",
         [](InputField& f) {
             f.SelectAll();
             f.Backspace();
         },
         "", 0},
        {"delete forward at home",
         [](InputField& f) {
             f.MoveHome(false);
             f.DeleteForward();
         },
         "éllo", 0},
        {"delete forward at end does nothing", [](InputField& f) { f.DeleteForward(); }, "héllo", 5},
        {"backspace at home does nothing",
         [](InputField& f) {
             f.MoveHome(false);
             f.Backspace();
         },
         "héllo", 0},
        {"left collapses a selection to its start",
         [](InputField& f) {
             f.MoveHome(false);
             f.MoveRight(true);
             f.MoveRight(true);
             // With characters 0 to 2 selected, a plain left goes to 0, the start of the
             // selection. A single step back from 2 would put the dash after the "h".
             f.MoveLeft(false);
             f.InsertText("-");
         },
         "-héllo", 1},
        {"right past the end stays",
         [](InputField& f) {
             f.MoveRight(false);
             f.MoveRight(false);
             f.InsertText("!");
         },
         "héllo!", 6},
        {"shift-home from the middle selects the start",
         [](InputField& f) {
             // From caret 4 the selection reaches back to 0, so "héll" is replaced and only the
             // "o" is left.
             f.MoveLeft(false);
             f.MoveHome(true);
             f.InsertText("J");
         },
         "Jo", 1},
    };
    for (const Case& c : cases) {
        Edit("héllo");
        c.edit(*field);
        EXPECT_EQ(field->text(), c.text) << c.name;
        EXPECT_EQ(field->caretPosition(), c.caret) << c.name;
        // Ends the edit so that the next case activates the field afresh.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, FocusingSelectsEverythingSoTypingReplacesIt) {
    field->SetTextWithoutNotify("old");
    field->ActivateInputField();
    // The anchor is the fixed end of the selection and the focus is the end that moves with the
    // caret.
    EXPECT_EQ(field->selectionAnchorPosition(), 0);
    EXPECT_EQ(field->selectionFocusPosition(), 3);
    field->InsertText("new");
    EXPECT_EQ(field->text(), "new");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    Edit("añ");
    // Two of the four places are taken, so the first two characters go in and the rest are cut
    // off. The insert is not refused as a whole.
    field->InsertText("éüxyz");
    EXPECT_EQ(field->text(), "añéü");
    // Selects the "ü". Replacing it leaves room for one character, so only the "a" of "ab" fits.
    field->MoveLeft(true);
    field->InsertText("ab");
    EXPECT_EQ(field->text(), "añéa") << "replacing a selection frees its room first";
    field->SetText("abcdefg");
    EXPECT_EQ(field->text(), "abcd");
}

TEST_F(InputFieldTest, PasswordsShowAsAsterisks) {
    field->contentType = InputField::ContentType::Password;
    Edit();
    field->InsertText("pä55\"wd");
    EXPECT_EQ(field->text(), "pä55\"wd");
    // One asterisk for each of the seven characters; the "ä" counts once although it is two bytes.
    // The real text stays in text(), and only the label gets the mask.
    EXPECT_EQ(field->displayText(), "*******");
    EXPECT_EQ(label->text, "*******");
    field->asteriskChar = U'•';
    field->SetText("ab");
    EXPECT_EQ(label->text, "••");
}

// Characters that don't fit the content type are dropped one by one and the rest of the insert is
// kept. In an email address that means the space, the second @ and the accented letter; a single
// line loses its newline and tab.
TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        InputField::LineType lines;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {InputField::ContentType::EmailAddress, InputField::LineType::SingleLine, "ann e@x@y.org",
         "anne@xy.org"},
        {InputField::ContentType::EmailAddress, InputField::LineType::SingleLine, "zoë+1@ex.com",
         "zo+1@ex.com"},
        {InputField::ContentType::Standard, InputField::LineType::SingleLine, "a\nb\tc", "abc"},
        {InputField::ContentType::Standard, InputField::LineType::MultiLineNewline, "a\nb", "a\nb"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->lineType = c.lines;
        Edit();
        field->InsertText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, ReturnSubmitsAndEscapeGivesTheOldTextBack) {
    Tap({640, 360});
    Input::QueueEvent(InputEvent::TextTyped("kim"));
    RunFrames(1);
    Key(KeyCode::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"kim"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"kim"}));
    EXPECT_FALSE(field->isFocused());

    // Activation selects "kim", so "bo" replaces it. Escape then restores the text from when this
    // edit began and still reports the end of the edit, but not a submit.
    field->ActivateInputField();
    field->InsertText("bo");
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "kim");
    EXPECT_EQ(ended.back(), "kim");
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(InputFieldTest, HeldBackspaceRepeats) {
    // Steps of a tenth of a second make the delay countable: the first frame deletes one
    // character, four more stay within half a second, and three more go past it.
    SetFrameStep(0.1);
    Edit("abcdefghij");
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::Backspace));
    RunFrames(1);
    EXPECT_EQ(field->text(), "abcdefghi");
    RunFrames(4);
    EXPECT_EQ(field->text(), "abcdefghi") << "no repeat before half a second";
    RunFrames(3);
    EXPECT_LT(field->text().size(), 9u);
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, KeyCode::Backspace));
    RunFrames(1);
    // Taken after the release has been handled, so the test does not depend on how many repeats
    // came before it.
    const std::string after = field->text();
    RunFrames(5);
    EXPECT_EQ(field->text(), after);
}

// Every character half as wide as the font size.
class HalfWidthMetrics : public FontMetrics {
public:
    float Advance(char32_t, int size, FontStyle) const override { return static_cast<float>(size) / 2.0f; }
    float LineHeight(int size) const override { return static_cast<float>(size); }
    float Ascent(int size) const override { return static_cast<float>(size); }
};

// The first tap only gives focus. Later taps on the focused field place the caret, which needs
// character widths from the font metrics.
TEST_F(InputFieldTest, ATapOnTheFieldBeingEditedPlacesTheCaret) {
    field->SetTextWithoutNotify("abcdef");
    Tap({640, 360});
    ASSERT_TRUE(field->isFocused());
    Tap({605, 360});
    EXPECT_EQ(field->caretPosition(), 6) << "without the font's metrics the caret goes to the end";
    HalfWidthMetrics metrics;
    SetUIFontMetrics(&metrics);
    // The label is 100 wide from x = 590; characters are 7 wide at size 14.
    Tap({605, 360});
    // The tap is 605 - 590 = 15 into the label. Character edges are at 0, 7, 14 and 21, and 14 is
    // the nearest, which is position 2.
    EXPECT_EQ(field->caretPosition(), 2);
    EXPECT_FALSE(field->hasSelection());
    // Leaves the field while the metrics still exist. The pointer is then cleared because metrics
    // is a local and would dangle after the test.
    Tap({1000, 360});
    SetUIFontMetrics(nullptr);
}

// The edit calls are ignored without focus, and setting the text without notifying adds nothing to
// changes either.
TEST_F(InputFieldTest, EditingDoesNothingWhenNotFocused) {
    field->SetTextWithoutNotify("a");
    field->InsertText("b");
    field->Backspace();
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace engine
