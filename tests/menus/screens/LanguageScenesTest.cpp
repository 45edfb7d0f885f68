// Switching the language on each of the game's real scenes (headless, with the game's real font measuring
// the words): every text that shows is redrawn at once in the new language, and back again, and every one
// fits its box at 16:9 and at 4:3.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game/LevelChoice.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Translation.h"
#include "engine/render/Screen.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/gl/FontCache.h"
#include "level/play/PictureCaptions.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/data/LevelTexts.h"
#include "puzzle/solver/SolveCommand.h"
#include "tests/common/GameScenesFixture.h"
#include "tests/editing/SolutionScript.h"

namespace menus {
namespace {

struct ScreenSize {
    int width;
    int height;
};

class LanguageScenesTest : public tests::GameScenesFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    LanguageScenesTest() : GameScenesFixture("wumpets-language-") {}
    void SetUp() override {
        GameScenesFixture::SetUp();
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        engine::SetUIFontMetrics(&font_);
    }
    void TearDown() override {
        engine::i18n::SetLanguage("en");
        engine::SetUIFontMetrics(nullptr);
        GameScenesFixture::TearDown();
    }

    // Whether the label's words fit its box at the canvas's scale: no line below its foot or past its side,
    // no word broken in two.
    bool Fits(const engine::Text& text, float scale) const {
        const engine::Rect box = text.gameObject().GetComponent<engine::RectTransform>()->rect();
        const engine::TextLayoutSettings settings = engine::SettingsFor(text, {box.width, box.height}, scale);
        const engine::TextLayout layout = engine::LayoutText(text.text, settings, font_);
        const std::u32string shown =
            engine::utf8::Decode(text.supportRichText ? engine::StripRichText(text.text) : text.text);
        bool fits = layout.height <= settings.size.y + 1.0f;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const engine::LaidLine& line = layout.lines[i];
            fits = fits && line.width <= settings.size.x + 1.0f;
            const int first = line.firstIndex;
            if (i > 0 && first > 0 && first <= static_cast<int>(shown.size()))
                fits = fits && (shown[first - 1] == U' ' || shown[first - 1] == U'\n');
        }
        return fits;
    }

    static float ScaleOf(const engine::Canvas& canvas) {
        return canvas.scaleFactor > 0.0f ? canvas.scaleFactor : 1.0f;
    }

    // Shown texts that do not fit their box.
    std::vector<std::string> CutTexts() const {
        std::vector<std::string> cut;
        engine::LayoutCanvases(engine::Screen::width(), engine::Screen::height());
        for (engine::Canvas* canvas : engine::RootCanvases()) {
            for (const engine::CanvasElement& element : engine::CollectElements(*canvas)) {
                const auto* text = dynamic_cast<const engine::Text*>(element.graphic);
                if (text == nullptr || text->text.empty() || element.groupAlpha <= 0.0f ||
                    text->color.a <= 0.0f)
                    continue;
                if (!Fits(*text, ScaleOf(*canvas)))
                    cut.push_back(element.rect->gameObject().name + ": " + text->text);
            }
        }
        return cut;
    }

    // The label named `name` whose parent is named `parent`, shown or not, and the scale of its canvas.
    static std::pair<engine::Text*, float> Box(const std::string& parent, const std::string& name) {
        engine::LayoutCanvases(engine::Screen::width(), engine::Screen::height());
        for (engine::Canvas* canvas : engine::RootCanvases()) {
            for (engine::Text* text : canvas->gameObject().GetComponentsInChildren<engine::Text>(true)) {
                const engine::Transform* up = text->transform().parent();
                if (text->gameObject().name == name && up != nullptr && up->gameObject().name == parent)
                    return {text, ScaleOf(*canvas)};
            }
        }
        ADD_FAILURE() << "no label " << parent << "/" << name;
        return {nullptr, 1.0f};
    }

    void Run(const std::string& script) {
        const auto result = engine::script::RunScript(Runtime(), script, "language");
        ASSERT_TRUE(result.passed()) << result.message;
    }

    // Shown texts that are English words the shown language has its own words for: labels that missed the
    // switch.
    static std::vector<std::string> LeftInEnglish() {
        std::vector<std::string> left;
        for (const std::string& text : engine::script::VisibleTexts()) {
            if (engine::i18n::Tr(text) != text || engine::i18n::TrCtx(level::kLevelNameContext, text) != text)
                left.push_back(text);
        }
        return left;
    }

    // On the scene as it stands: English words shown, then after switching to Spanish none left in English
    // and the Spanish words shown, then English again.
    void SwitchShows(const std::string& english, const std::string& spanish) {
        Run("expect-text \"" + english + "\"");
        Run("language es\nexpect-text \"" + spanish + "\"\nexpect-pref GameLanguage es");
        EXPECT_EQ(LeftInEnglish(), std::vector<std::string>{});
        EXPECT_EQ(CutTexts(), std::vector<std::string>{}) << "in Spanish";
        Run("language en\nexpect-text \"" + english + "\"");
        EXPECT_EQ(CutTexts(), std::vector<std::string>{}) << "in English";
    }

    engine::ui::gl::FontCache font_;
};

TEST_P(LanguageScenesTest, TheTitleItsLanguageListAndTheOverlayFollow) {
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    Run("wait 1.2");
    SwitchShows("Play!", "¡Jugar!");
    SwitchShows("Hello!", "¡Hola!");
    Run("press LanguageButton\nexpect-active LanguageWindow\nexpect-text Español");
    SwitchShows("Language", "Idioma");
    // Choosing in the list closes it and keeps the choice.
    Run("press Language_es\nexpect-text \"¡Jugar!\"\nexpect-pref GameLanguage es\nexpect-pref Language 1\n"
        "expect-text Español");
    EXPECT_EQ(engine::GameObject::Find("LanguageWindow"), nullptr);
    // A language the game has no catalogue for is a failing line, and the game stays readable.
    const auto unknown = engine::script::RunScript(Runtime(), "language fr", "language");
    EXPECT_FALSE(unknown.passed());
    EXPECT_NE(unknown.message.find("no language \"fr\""), std::string::npos) << unknown.message;
    Run("expect-text Play!");
}

TEST_P(LanguageScenesTest, ALevelsTitleCardSlidesHintAndWinPanelFollow) {
    const std::string file = std::string(WUMPETS_LEVELS_DIR) + "/L01_FirstSteps.json";
    level::LevelData first;
    std::string error;
    ASSERT_TRUE(level::LoadLevelFile(file, first, error)) << error;
    std::ostringstream out, err;
    solver::SolveMain({"solve", file}, out, err);
    const touchplay::Conversion win = touchplay::SolutionToScript(first, out.str());
    ASSERT_TRUE(win.ok) << win.error;

    ASSERT_TRUE(app::game::ChooseLevel(first.mapName));
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    Run("wait 1.9");
    SwitchShows("First Steps", "Primeros pasos");
    SwitchShows("Level 1", "Nivel 1");
    Run("wait 3.5\nexpect-active HowToNextButton");
    SwitchShows("Tap a Wumpet, then drag", "Toca un Wumpet y arrastra");
    Run("press HowToNextButton\nwait 0.5\npress HowToNextButton\nwait 1.0");
    SwitchShows("Draw a path to the lost friend", "Dibuja un camino hasta el amigo perdido");
    SwitchShows("Level 1: First Steps", "Nivel 1: Primeros pasos");
    // The solution's script expects the hint that opens at the start, which is open already.
    touchplay::ScriptNames names;
    names.howToNextButton.clear();
    Run(touchplay::SolutionToScript(first, out.str(), names).script + "wait 1.5\nexpect-active NextButton");
    SwitchShows("Well done!", "¡Muy bien!");
    SwitchShows("Algorithms", "Algoritmos");
}

TEST_P(LanguageScenesTest, BothTurnsOfADialogueFollow) {
    ASSERT_TRUE(app::game::ChooseLevel("Scene 1 - Hello Friend"));
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    Run("wait 4\nexpect-active Response1Button");
    SwitchShows("You helped a lost friend find the way home!",
                "¡Ayudaste a un amigo perdido a volver a casa!");
    SwitchShows("I did it!", "¡Lo hice!");
    // The first tap reads the answer aloud, the second chooses it.
    Run("press Response1Button\npress Response1Button\nwait 3\nexpect-active Response1Button");
    SwitchShows("more friends to help", "más amigos que ayudar");
    SwitchShows("I'm ready!", "¡Allá voy!");
}

TEST_P(LanguageScenesTest, TheCertificateAndTheEndSceneFollow) {
    engine::PlayerPrefs::SetInt("HighestLevel", 20);
    ASSERT_TRUE(Runtime().LoadSceneNow("Certificate"));
    Run("wait 1.2");
    SwitchShows("all the way to level 20!", "hasta el nivel 20!");
    SwitchShows("Type your name", "Escribe tu nombre");
    SwitchShows("Certificate", "Diploma");
    // A typed name is the player's own and stays as typed.
    Run("type NameInput \"Sam Play!\"\nlanguage es\nexpect-text \"Sam Play!\"\nlanguage en");

    ASSERT_TRUE(Runtime().LoadSceneNow("WinScreen"));
    Run("wait 5.5");
    SwitchShows("Great job!", "¡Buen trabajo!");
    SwitchShows("That is what programmers do!", "lo que hacen los programadores");
}

// Every text of every level in the levels folder, the caption of every picture a level shows and the level
// scene's own occasional words, in Spanish in the real box that shows them.
TEST_P(LanguageScenesTest, EveryLevelsWordsFitTheirBoxesInSpanish) {
    ASSERT_TRUE(app::game::ChooseLevel("First Steps"));
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    RunFrames(2);
    engine::i18n::SetLanguage("es");
    const auto card = Box("FaderPanel", "LevelName");
    const auto title = Box("TitlePlate", "LevelTitle");
    const auto hint = Box("Board", "HintText");
    const auto bubble = Box("NormalBubble", "Line");
    const auto answer = Box("Response1Button", "Caption");
    const auto slide = Box("Slide1", "Caption");
    const auto picture = Box("HintImage1", "Caption");
    ASSERT_TRUE(card.first && title.first && hint.first && bubble.first && answer.first && slide.first &&
                picture.first);
    const auto fits = [&](std::pair<engine::Text*, float> box, const std::string& words) {
        box.first->text = words;
        EXPECT_TRUE(Fits(*box.first, box.second)) << box.first->transform().parent()->gameObject().name << "/"
                                                  << box.first->gameObject().name << ": " << words;
    };

    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(WUMPETS_LEVELS_DIR))
        if (item.path().extension() == ".json") files.push_back(item.path().string());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        level::LevelData data;
        std::string error;
        ASSERT_TRUE(level::LoadLevelFile(file, data, error)) << error;
        for (const level::LevelText& text : level::ShownTexts(data)) {
            const std::string spanish = engine::i18n::TrCtx(text.context, *text.text);
            if (text.field == "mapName") {
                fits(card, spanish);
                fits(title, engine::i18n::FormatText(engine::i18n::Tr("Level {0}: {1}"), {"36", spanish}));
            } else if (text.field == "tutorialString") {
                fits(hint, spanish);
            } else if (text.field.find("Message") != std::string_view::npos) {
                fits(bubble, spanish);
            } else {
                fits(answer, spanish);
            }
        }
        for (const level::SpritePath& path : data.howToPanels)
            if (path) fits(slide, engine::i18n::Tr(level::CaptionOf(*path)));
        for (const level::SpritePath* path : {&data.tutorialImage, &data.tutorialImage2})
            if (*path) fits(picture, engine::i18n::Tr(level::CaptionOf(**path)));
    }
    fits(hint, engine::i18n::Tr("Sorry, no hints!"));
    // The scene's own words that show only now and then.
    fits(Box("HintReminder", "HintReminderText"), engine::i18n::Tr("Stuck? Try a hint!"));
    fits(Box("MissingPlate", "MissingTitle"), engine::i18n::Tr("This level is missing"));
    fits(Box("MissingLevelCard", "MissingHint"),
         engine::i18n::Tr("It wandered off! Press the back button to pick another level."));
    const auto music = Box("NowPlaying", "MusicText");
    fits(music, engine::i18n::Tr("Music Off"));
    fits(music, engine::i18n::FormatText(engine::i18n::Tr("Now Playing: {0}"), {"Puzzle Picnic"}));
    for (const auto& [skill, words] :
         {std::pair{"Skill_ProblemSolving", "Problem solving"},
          std::pair{"Skill_AttentionToDetail", "Attention to detail"}, std::pair{"Skill_Logic", "Logic"},
          std::pair{"Skill_Algorithms", "Algorithms"},
          std::pair{"Skill_BuildingSolutions", "Building solutions"}})
        fits(Box(skill, "Words"), engine::i18n::Tr(words));
}

INSTANTIATE_TEST_SUITE_P(Screens, LanguageScenesTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace menus
