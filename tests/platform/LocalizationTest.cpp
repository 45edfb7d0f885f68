/*
 * Checks that labels on a canvas take their text from a JSON table in the chosen language, and
 * that the language in use, the stored "Language" preference and the game's own language follow
 * each other as expected. Where labels are involved, a test registers the table, builds the
 * labels, creates the manager, runs one frame and then reads the text component beside each
 * localized text. Resources, preferences, the device language and the game language outlive a
 * single object, so the order of setup matters and several tests put state back. Further tests
 * feed the manager missing or unusable tables, and the last one parses the shipped table without a
 * manager.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/i18n/Catalog.h"
#include "engine/i18n/Translation.h"
#include "engine/os/DeviceLanguage.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Text.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "platform/localization/CZTLocalizedText.h"
#include "tests/platform/PlatformFixture.h"

namespace Corvane::Zentrio {
namespace {

using engine::GameObject;

// Three items but two distinct keys: the repeated "Hello" shows which item wins, and "Email1"
// carries the {address} placeholder.
constexpr const char* kTable = R"({"items":[
  {"Key":"Hello","English":"Hello!","Spanish":"¡Hola!"},
  {"Key":"Email1","English":"Send to {address}?","Spanish":"¿Enviar a {address}?"},
  {"Key":"Hello","English":"Second","Spanish":"Segundo"}]})";

class LocalizationTest : public testing::PlatformFixture {
protected:
    // Runs even after a failed ASSERT ends a test early, so a Spanish device does not carry over
    // into the next test.
    ~LocalizationTest() override { engine::os::SetDeviceLanguageOverride(""); }

    // Call this before Manager(): the manager looks the table up under kFileName and is expected
    // to have finished loading when it is created.
    static void Table(const std::string& text) {
        engine::Resources::Register<engine::TextAsset>(
            CZTLocalizationManager::kFileName,
            std::make_shared<engine::TextAsset>("CZTLocalizationFile", text));
    }
    // A label under the canvas with a localized text of that key.
    CZTLocalizedText* Label(const std::string& key) {
        GameObject* object = GameObject::Create(key);
        object->transform().SetParent(&canvas->transform(), false);
        // Marker text: a label that still shows it was never written to.
        Add<engine::Text>(object)->text = "authored";
        auto* text = Add<CZTLocalizedText>(object);
        text->key = key;
        return text;
    }
    // The manager is expected to be ready once AddComponent returns, so the canvas goes in through
    // the callback instead of being set on the returned pointer.
    CZTLocalizationManager* Manager() {
        return GameObject::Create("Localization")
            ->AddComponent<CZTLocalizationManager>([&](CZTLocalizationManager& m) { m.canvas = canvas; });
    }
    static std::string Shown(CZTLocalizedText* text) { return text->GetComponent<engine::Text>()->text; }

    GameObject* canvas = GameObject::Create("Canvas");
};

TEST_F(LocalizationTest, StartsInEnglishOnASpanishDeviceAndSwitchesEveryManagedLabel) {
    engine::os::SetDeviceLanguageOverride("es");
    Table(kTable);
    auto* hello = Label("Hello");
    hello->isSized = true;
    hello->englishSize = 20;
    hello->spanishSize = 16;
    hello->isChangedPosition = true;
    hello->englishPosition = {1.0f, 2.0f};
    hello->spanishPosition = {3.0f, 4.0f};
    auto* kept = Label("Hello");
    kept->suppress = true;
    auto* missing = Label("Nope");
    engine::ScopedLogCapture log;
    CZTLocalizationManager* manager = Manager();
    RunFrames(1);

    // The stored value and the language in use differ here: 1 is the number that selects Spanish
    // below, yet the game language is still English.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 1);
    EXPECT_EQ(manager->GameLanguage(), Language::ENGLISH);
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_EQ(Shown(hello), "Hello!") << "the first of two items with one key wins";
    EXPECT_EQ(hello->GetComponent<engine::Text>()->fontSize, 20);
    EXPECT_EQ(Shown(missing), "Localized text not found");
    EXPECT_EQ(Shown(kept), "authored");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Data loaded, dictionary contains: 2 entries"));

    // One call must change text, size and place together: 20 becomes 16 and the position becomes
    // (3, 4), while the suppressed label stays as authored.
    manager->SetGameLanguage(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 1);
    EXPECT_EQ(Shown(hello), "¡Hola!");
    EXPECT_EQ(hello->GetComponent<engine::Text>()->fontSize, 16);
    EXPECT_EQ(hello->transform().localPosition().x, 3.0f);
    EXPECT_EQ(hello->transform().localPosition().y, 4.0f);
    EXPECT_EQ(Shown(kept), "authored");
    manager->SetGameLanguage(0);
    EXPECT_EQ(Shown(hello), "Hello!");
    // The preference was already 1 before the switch to Spanish, so this 0 is what shows that a
    // switch writes it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 0);
}

// A game shown in Spanish has the overlay in Spanish from its first frame, and every later switch of the
// game's language switches the overlay too.
TEST_F(LocalizationTest, FollowsTheGamesLanguageFromTheStartAndEverySwitch) {
    std::ifstream in(WUMPETS_SPANISH_CATALOG, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string why;
    auto spanish = engine::i18n::Catalog::Parse(bytes.str(), why);
    ASSERT_TRUE(spanish) << why;
    engine::Resources::Register<engine::i18n::Catalog>(
        "Localization/es", std::make_shared<engine::i18n::Catalog>(std::move(*spanish)));
    // Set before the manager exists, so Spanish has to be picked up at creation and not from a
    // later switch.
    engine::i18n::SetLanguage("es");
    Table(kTable);
    auto* hello = Label("Hello");
    CZTLocalizationManager* manager = Manager();
    RunFrames(1);
    EXPECT_EQ(manager->GameLanguage(), Language::SPANISH);
    EXPECT_EQ(Shown(hello), "¡Hola!");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 1);

    // No frame runs after this, so the manager and its labels must change within the SetLanguage
    // call.
    engine::i18n::SetLanguage("en");
    EXPECT_EQ(manager->GameLanguage(), Language::ENGLISH);
    EXPECT_EQ(Shown(hello), "Hello!");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 0);
    engine::i18n::SetLanguage("es");
    EXPECT_EQ(Shown(hello), "¡Hola!");
    engine::i18n::SetLanguage("en");
}

TEST_F(LocalizationTest, TheCertificateTextsShowTheAddress) {
    Table(kTable);
    auto* email = Label("Email1");
    CZTLocalizationManager* manager = Manager();
    CurrentZentrian::emailAddr = "ana@example.com";
    RunFrames(1);
    EXPECT_EQ(Shown(email), "Send to ana@example.com?");
    // An empty address replaces the placeholder with nothing, giving "¿Enviar a ?" once the
    // language switch rebuilds the text.
    CurrentZentrian::emailAddr.clear();
    manager->SetGameLanguage(1);
    EXPECT_EQ(Shown(email), "¿Enviar a ?");
}

TEST_F(LocalizationTest, AMissingOrBrokenTableAnswersNotFoundForEveryKey) {
    // In order: no table at all, a key that is a number, items that are no array, an array at the
    // top level, and a byte that is not valid JSON.
    for (const char* text :
         {static_cast<const char*>(nullptr), "{\"items\":[{\"Key\":1}]}", "{\"items\":7}", "[]", "\xff"}) {
        engine::Resources::UnloadAll();
        if (text != nullptr) Table(text);
        engine::ScopedLogCapture log;
        CZTLocalizationManager* manager = Manager();
        // Ready is true even when loading failed; lookups then give the fallback text.
        EXPECT_TRUE(manager->GetIsReady());
        EXPECT_EQ(manager->GetLocalizedValue("Hello"), "Localized text not found");
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
        if (text == nullptr) {
            EXPECT_TRUE(log.Contains("Cannot find file!"));
        }
        // Destroyed at once, since a manager left alive would make the next pass's manager a
        // second one, which removes itself.
        engine::DestroyImmediate(&manager->gameObject());
    }
}

// A table file that cannot be used gets the reader's reason, not "Cannot find file!", which is kept for
// when there is none.
TEST_F(LocalizationTest, AnUnusableTableFileIsNamedForWhatItIs) {
    const std::filesystem::path root = dataDir() / "Resources";
    const std::filesystem::path file = root / (std::string(CZTLocalizationManager::kFileName) + ".json");
    // Opening a pipe without a writer can block and /dev/zero never ends, so the kind of file has
    // to be found out before reading it.
    const struct {
        const char* what;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"missing", [] {}, "Cannot find file!"},
        {"a folder", [&] { std::filesystem::create_directories(file); }, "is a directory"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "is not a regular file"},
        {"a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's entry; for the symlink this deletes the link and not its
        // target.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        c.make();
        engine::Resources::UnloadAll();
        engine::ResourceFiles::Install(root);
        engine::ScopedLogCapture log;
        CZTLocalizationManager* manager = Manager();
        EXPECT_TRUE(manager->GetIsReady());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.says));
        engine::DestroyImmediate(&manager->gameObject());
        engine::ResourceFiles::Uninstall();
    }
}

TEST_F(LocalizationTest, ASecondManagerRemovesItself) {
    Table(kTable);
    CZTLocalizationManager* first = Manager();
    CZTLocalizationManager* second = Manager();
    RunFrames(1);
    EXPECT_EQ(engine::SingleInstance<CZTLocalizationManager>(), first);
    // Only the pointer's value is compared, because the second manager may already be destroyed.
    EXPECT_NE(second, first);
    EXPECT_EQ(GameObject::Find("Localization"), &first->gameObject());
}

TEST(LocalizationFileTest, TheShippedTableHasEveryKeyTheOverlaySetsInBothLanguages) {
    std::ifstream in(WUMPETS_LOCALIZATION_FILE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto data = ParseLocalizationData(text.str(), why);
    ASSERT_TRUE(data) << why;
    std::set<std::string> keys;
    for (const LocalizationItem& item : data->items) {
        // insert reports false for a key already seen; the manager would use only the first of the
        // two.
        EXPECT_TRUE(keys.insert(item.Key).second) << "twice: " << item.Key;
        EXPECT_FALSE(item.English.empty()) << item.Key;
        EXPECT_FALSE(item.Spanish.empty()) << item.Key;
    }
    for (const char* key : {"Welcome", "Hello", "SignIn?", "Email1", "Email2"})
        EXPECT_TRUE(keys.contains(key)) << key;
}

}  // namespace
}  // namespace Corvane::Zentrio
