/*
 * Tests the path from a catalogue file on disk to the words on a label: choosing a language,
 * looking words up, filling in numbers and refreshing labels on a switch. Each test gets its own
 * scratch folder with one good and one damaged catalogue. The current language, the device
 * override, the installed resources and the stored settings outlive a single test object, so
 * set-up and tear-down put them back to a known state.
 */
#include "engine/i18n/Translation.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/os/DeviceLanguage.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"

namespace engine::i18n {
namespace {

namespace fs = std::filesystem;

// A resources folder with the fixture catalogue as "xx" and a damaged one as "zz", and stored settings of
// its own.
class TranslationTest : public testing::HeadlessFixture {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests running in parallel processes do
        // not share a folder.
        root_ =
            fs::temp_directory_path() /
            ("wumpets-i18n-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; copy_file below fails if its
        // target already exists.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Resources" / "Localization");
        fs::copy_file(WUMPETS_I18N_FIXTURE, root_ / "Resources" / "Localization" / "xx.mo");
        std::ofstream(root_ / "Resources" / "Localization" / "zz.mo") << "not a catalogue at all";
        SetPersistentDataPath((root_ / "data").string());
        RegisterCatalogFiles();
        ResourceFiles::Install(root_ / "Resources");
        SetLanguage("en");
    }
    // The order matters: the settings are closed while their folder still exists, and the folder
    // is deleted last, once nothing installed here points into it.
    void TearDown() override {
        SetLanguage("en");
        os::SetDeviceLanguageOverride("");
        HeadlessFixture::TearDown();
        ResourceFiles::Uninstall();
        PlayerPrefs::Close();
        SetPersistentDataPath("");
        fs::remove_all(root_);
    }

    fs::path root_;
};

TEST_F(TranslationTest, ShowsTheCataloguesWordsAndEnglishWhereItHasNone) {
    EXPECT_EQ(Tr("Play!"), "Play!");
    SetLanguage("xx");
    EXPECT_EQ(CurrentLanguage(), "xx");
    EXPECT_EQ(Tr("Play!"), "¡Jugar!");
    EXPECT_EQ(TrCtx("level name", "Splash!"), "El chapuzón");
    EXPECT_EQ(Tr("Not yet"), "Not yet");
    EXPECT_EQ(Tr("Maybe"), "Maybe");
    // In a .mo file the empty msgid holds the header, so an empty text must not come back as the
    // header's fields.
    EXPECT_EQ(Tr(""), "");
    SetLanguage("en");
    EXPECT_EQ(Tr("Play!"), "Play!");
}

TEST_F(TranslationTest, ADamagedCatalogueIsLoggedOnceAndTheGameStaysInEnglish) {
    ScopedLogCapture log;
    SetLanguage("zz");
    // The second try must add no second line to the log.
    SetLanguage("zz");
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(Tr("Play!"), "Play!");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("zz.mo"), std::string::npos) << log.Lines()[0].text;

    // Unlike "zz", "fr" has no file at all, and that gets a message of its own.
    log.Clear();
    SetLanguage("fr");
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_TRUE(log.Contains("no catalogue for the language 'fr'"));
}

// The damaged "zz" must not be offered. The fixture gives "Xish" for "English" under the context
// "language name", and that is the name the list shows for "xx".
TEST_F(TranslationTest, OffersEnglishAndEveryUsableCatalogueByItsOwnName) {
    const std::vector<LanguageChoice> choices = AvailableLanguages();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].code, "en");
    EXPECT_EQ(choices[0].name, "English");
    EXPECT_EQ(choices[1].code, "xx");
    EXPECT_EQ(choices[1].name, "Xish");
}

// The device decides only on the first start; a stored choice wins after that.
TEST_F(TranslationTest, TheFirstStartTakesTheDeviceLanguageWhenTheGameHasIt) {
    struct Case {
        const char* device;
        std::optional<std::string> stored;
        const char* shown;
        const char* storedAfter;
    };
    // With nothing stored, the language shown is also stored: device "fr" has no catalogue, so
    // "en" is both shown and kept. A stored "zz" cannot be loaded, so English is shown, but the
    // stored choice stays as it was.
    for (const Case& c :
         {Case{"xx", std::nullopt, "xx", "xx"}, Case{"fr", std::nullopt, "en", "en"},
          Case{"xx", "en", "en", "en"}, Case{"en", "xx", "xx", "xx"}, Case{"xx", "zz", "en", "zz"}}) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.stored.value_or("none"));
        // Drops the choice the case before stored, or no later case would count as a first start.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetString(kLanguageKey, *c.stored);
        os::SetDeviceLanguageOverride(c.device);
        StartLanguage();
        EXPECT_EQ(CurrentLanguage(), c.shown);
        EXPECT_EQ(PlayerPrefs::GetString(kLanguageKey), c.storedAfter);
    }
    // The last case left "zz" stored, so this also shows a new choice replacing an old one.
    ChooseLanguage("xx");
    EXPECT_EQ(PlayerPrefs::GetString(kLanguageKey), "xx");
    EXPECT_FALSE(PlayerPrefs::HasKey("Language")) << "the overlay's own key is left to the overlay";
}

TEST_F(TranslationTest, FillsNumberedPlaces) {
    struct Case {
        const char* format;
        const char* shown;
    };
    // Places may come in any order or repeat. With two arguments {2} has no value and stays as
    // written, as do braces that hold no number.
    for (const Case& c : {Case{"Level {0}", "Level 7"}, Case{"{1} y {0}", "Sam y 7"}, Case{"{0}{0}", "77"},
                          Case{"{2} stays", "{2} stays"}, Case{"{x} {", "{x} {"}, Case{"", ""}}) {
        EXPECT_EQ(FormatText(c.format, {"7", "Sam"}), c.shown) << c.format;
    }
}

TEST_F(TranslationTest, LabelsFollowEverySwitchAtOnce) {
    GameObject* shown = GameObject::Create("Shown");
    auto* plain = Add<Text>(shown);
    Localize(*plain, "Play!");
    // A label on an object not shown yet must be right when it shows.
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* later = hidden->AddComponent<Text>();
    // The function is run again on a switch, so both pieces are looked up anew; a finished string
    // would have kept its old words.
    Localize(*later, [] { return FormatText(Tr("Level {0}: {1}"), {"3", TrCtx("level name", "Splash!")}); });
    GameObject* filled = GameObject::Create("Filled");
    auto* format = Add<Text>(filled);
    Localize(*format, "{0} rocks");
    // The reshaping has to be applied again after a switch, or the label would show the bare "{0}
    // rocks".
    Reshape(*format, [](const std::string& words) { return FormatText(words, {"2"}); });
    GameObject* typed = GameObject::Create("Typed");
    auto* name = Add<Text>(typed);
    Localize(*name, "Play!");
    // Ends the following that Localize began, although the words are the same.
    ShowVerbatim(*name, "Play!");
    GameObject* gone = GameObject::Create("Gone");
    Localize(*Add<Text>(gone), "Play!");
    Destroy(gone);
    // Lets the destruction take effect, so the switch below happens with one localized label
    // already gone.
    RunFrames(1);

    SetLanguage("xx");
    // No frame is run after the switch, so the labels must have changed within SetLanguage itself.
    EXPECT_EQ(plain->text, "¡Jugar!");
    EXPECT_EQ(later->text, "Level 3: El chapuzón");
    EXPECT_EQ(format->text, "2 rocks");
    EXPECT_EQ(name->text, "Play!") << "words shown verbatim do not follow";
    SetLanguage("en");
    EXPECT_EQ(plain->text, "Play!");
    EXPECT_EQ(later->text, "Level 3: Splash!");
}

}  // namespace
}  // namespace engine::i18n
