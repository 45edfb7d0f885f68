/*
 * Drives the certificate screen from typed name to saved and shared picture with its surroundings
 * replaced: the clock is fixed, frames come from a stub, and launched commands are only recorded.
 * SetUp installs these and points data, configuration and pictures at temporary folders; TearDown
 * undoes it. Start then builds the widgets, wires them to the system and runs one frame, so tests
 * set preferences before it and work the widgets after it. Saving and sharing take time, which is
 * why tests run some seconds before they look at files, banner or commands.
 */
#include "menus/screens/CertificateSystem.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Translation.h"
#include "engine/os/DeviceLanguage.h"
#include "engine/os/Launcher.h"
#include "engine/os/ScreenCapture.h"
#include "engine/os/WallClock.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/data/GlobalData.h"

namespace menus {
namespace {

namespace fs = std::filesystem;
using engine::os::CivilTime;

class CertificateTest : public engine::testing::HeadlessFixture {
protected:
    // The data folder is named after the running test so that tests do not share one, and is
    // removed first in case an earlier run left files behind.
    void SetUp() override {
        dataDir_ =
            fs::temp_directory_path() /
            ("wumpets-cert-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dataDir_);
        engine::SetPersistentDataPath(dataDir_.string());
        // The user's pictures folder, as xdg-user-dir reads it from the configuration folder.
        fs::create_directories(dataDir_ / "config");
        fs::create_directories(picturesDir_);
        std::ofstream(dataDir_ / "config" / "user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"" << picturesDir_.string() << "\"\n";
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // An optional lets TearDown tell a variable that was unset from one that has a value to
        // restore.
        previousConfig_ = config != nullptr ? std::optional<std::string>(config) : std::nullopt;
        setenv("XDG_CONFIG_HOME", (dataDir_ / "config").c_str(), 1);
        // 5 March 2027, 14:07:09 local time (UTC + 1 h).
        engine::os::WallClock::SetFixed(engine::os::UtcInstant({2027, 3, 5, 13, 7, 9, 0}),
                                        std::chrono::minutes(60));
        // Records the command instead of running it and reports success. The launcher it replaces
        // is kept for TearDown.
        previousLauncher_ = engine::os::SetLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
        engine::os::SetFrameReader([](engine::os::PixelImage& frame) {
            frame = {4, 2, 4, true, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
            return true;
        });
    }
    // The base class goes first, while the replaced services are still in place for the scene's
    // own teardown. Preferences are closed before the data path changes and the folders are
    // deleted.
    void TearDown() override {
        HeadlessFixture::TearDown();
        engine::os::SetFrameReader({});
        engine::os::SetLauncher(previousLauncher_);
        engine::os::WallClock::UseSystemClock();
        engine::os::SetDeviceLanguageOverride("");
        engine::PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        if (previousConfig_) {
            setenv("XDG_CONFIG_HOME", previousConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(dataDir_);
        fs::remove_all(picturesDir_);
    }

    static engine::Text* MakeText(const std::string& name, const std::string& text = "") {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name);
        auto* label = object->AddComponent<engine::Text>();
        label->text = text;
        return label;
    }

    // Builds a new certificate and points the members at its widgets; a second call leaves the
    // earlier objects in the scene, but the members no longer reach them. A highestShown of 0 sets
    // no upper limit: the sharing test stores level 20, calls Start() and still gets 20.
    CertificateSystem* Start(int highestShown = 0) {
        engine::Text* typed = MakeText("Typed");
        engine::GameObject* fieldObject = engine::GameObject::CreateWith<engine::RectTransform>("NameInput");
        field = fieldObject->AddComponent<engine::InputField>(
            [&](engine::InputField& f) { f.textComponent = typed->ref<engine::Text>(); });
        share = engine::GameObject::CreateWith<engine::RectTransform>("ShareButton")
                    ->AddComponent<engine::Button>();
        name = MakeText("Name");
        // The placeholder appears twice, so replacing only the first would be noticed.
        body = MakeText("Body", "reached level {0}, yes {0}");
        date = MakeText("Date");
        saved = MakeText("Saved");
        banner = saved->gameObject().AddComponent<engine::CanvasGroup>();
        banner->alpha = 0.0f;
        auto* system =
            engine::GameObject::Create("Certificate")->AddComponent<CertificateSystem>([&](auto& c) {
                c.nameField = field->ref<engine::InputField>();
                c.emailButton = share->ref<engine::Button>();
                c.cert_NameLabel = name->ref<engine::Text>();
                c.cert_bodyLabel = body->ref<engine::Text>();
                c.cert_DateLabel = date->ref<engine::Text>();
                c.successShareText = "shared at level {0}";
                c.highestShown = highestShown;
                c.savedBanner = banner->ref<engine::CanvasGroup>();
                c.savedLabel = saved->ref<engine::Text>();
            });
        // Holds a ref and not the bare pointer, so a press after the system is gone does nothing.
        share->onClick.AddListener([ref = system->ref<CertificateSystem>()] {
            if (auto* c = ref.get()) c->ShareCertEmail();
        });
        RunFrames(1);
        return system;
    }

    fs::path dataDir_;
    fs::path picturesDir_ = fs::temp_directory_path() /
                            ("wumpets-cert-pictures-" +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::optional<std::string> previousConfig_;
    engine::os::Launcher previousLauncher_;
    std::vector<std::vector<std::string>> launched_;
    engine::InputField* field = nullptr;
    engine::Button* share = nullptr;
    engine::Text* name = nullptr;
    engine::Text* body = nullptr;
    engine::Text* date = nullptr;
    engine::Text* saved = nullptr;
    engine::CanvasGroup* banner = nullptr;
};

// The stored number is held between 0 and the 36 passed to Start: -5 shows as 0 and 1000000000 as
// 36, while 16 stays. With nothing stored the text says 0.
TEST_F(CertificateTest, BodyShowsTheHighestLevelWithinWhatTheGameHas) {
    struct Row {
        const char* what;
        bool stored;
        int value;
        const char* shown;
    };
    for (const Row& row : {Row{"absent", false, 0, "0"}, Row{"plain", true, 16, "16"},
                           Row{"negative", true, -5, "0"}, Row{"huge", true, 1000000000, "36"}}) {
        SCOPED_TRACE(row.what);
        engine::PlayerPrefs::DeleteAll();
        if (row.stored) engine::PlayerPrefs::SetInt("HighestLevel", row.value);
        Start(36);
        EXPECT_EQ(body->text, std::string("reached level ") + row.shown + ", yes " + row.shown);
    }
}

// The month is named in the game's language, whatever the device's, and follows a switch at once.
TEST_F(CertificateTest, DateIsTodaysLocalDateInTheGamesLanguage) {
    engine::i18n::RegisterCatalogFiles();
    engine::ResourceFiles::Install(WUMPETS_RESOURCES_DIR);
    // The device is set to Spanish while the game stays in English, so the first check shows that
    // the device's language does not decide.
    engine::os::SetDeviceLanguageOverride("es");
    Start();
    EXPECT_EQ(date->text, "March 05, 2027");
    // No frame runs after the switch, so the label has to change within the call itself.
    engine::i18n::SetLanguage("es");
    EXPECT_EQ(date->text, "05 de marzo de 2027");
    EXPECT_EQ(CertificateSystem::CertificateDate({2027, 12, 31, 23, 59, 0, 0}), "31 de diciembre de 2027");
    engine::i18n::SetLanguage("en");
    EXPECT_EQ(date->text, "March 05, 2027");
    engine::ResourceFiles::Uninstall();
}

// The certificate's text and the button catch up on the next frame, hence a RunFrames after each
// edit. Clearing the field has to lock sharing again.
TEST_F(CertificateTest, NameFollowsEveryKeystrokeAndSharingNeedsOne) {
    Start();
    EXPECT_FALSE(share->interactable());
    field->SetText("Ana");
    RunFrames(1);
    EXPECT_EQ(name->text, "Ana");
    EXPECT_TRUE(share->interactable());
    field->SetText("");
    RunFrames(1);
    EXPECT_EQ(name->text, "");
    EXPECT_FALSE(share->interactable());
}

TEST_F(CertificateTest, SharingSavesADatedPictureAndOpensTheShareSheet) {
    engine::PlayerPrefs::SetInt("HighestLevel", 20);
    CertificateSystem* system = Start();
    field->SetText("Ana");
    RunFrames(1);
    engine::ScopedLogCapture log;
    share->Press();
    EXPECT_FALSE(field->gameObject().activeSelf()) << "the name field leaves for good";
    // After one second both picture files exist but nothing has been launched; two more seconds
    // bring the single launch.
    RunSeconds(1.0);
    // Day, month and year, then the local time: 13:07:09 UTC plus 60 minutes gives 14-07-09.
    const fs::path picture = dataDir_ / "05-03-2027_14-07-09_SavedScreen.png";
    const fs::path copy = picturesDir_ / picture.filename();
    EXPECT_EQ(fs::path(system->filename), picture);
    EXPECT_TRUE(fs::is_regular_file(picture));
    EXPECT_TRUE(fs::is_regular_file(copy)) << "a copy where pictures are looked for";
    EXPECT_EQ(fs::path(system->picturesCopy), copy);
    EXPECT_TRUE(launched_.empty()) << "the share sheet opens after the buttons are back";
    RunSeconds(2.0);
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_EQ(launched_[0].back(), copy.string()) << "the picture itself goes to the opener";
    EXPECT_TRUE(log.Contains("shared at level 20"));
    EXPECT_EQ(name->text, "Ana") << "the typed name stays on the certificate";
}

// The reader notes both alphas at the moment the frame is taken. CornerButton is created without a
// CanvasGroup, so the system has to add one before the reader looks, and it has to pass over the
// name that matches no object.
TEST_F(CertificateTest, ThePictureLeavesOutWhatOthersDrawOverTheCertificate) {
    engine::GameObject* faded = engine::GameObject::CreateWith<engine::RectTransform>("AccountOverlay");
    auto* group = faded->AddComponent<engine::CanvasGroup>();
    // Not 1, so that restoring the earlier value can be told from simply showing the overlay in
    // full.
    group->alpha = 0.8f;
    engine::GameObject* plain = engine::GameObject::CreateWith<engine::RectTransform>("CornerButton");
    std::vector<float> seen;
    engine::os::SetFrameReader([&](engine::os::PixelImage& frame) {
        seen.push_back(group->alpha);
        seen.push_back(plain->GetComponent<engine::CanvasGroup>()->alpha);
        frame = {4, 2, 4, true, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
        return true;
    });
    CertificateSystem* system = Start();
    system->hiddenWhilePictured = {"AccountOverlay", "CornerButton", "NotInThisScene"};
    field->SetText("Ana");
    RunFrames(1);
    for (const bool sharing : {false, true}) {
        SCOPED_TRACE(sharing ? "share" : "save");
        seen.clear();
        if (sharing)
            share->Press();
        else
            system->SaveCertificate();
        RunSeconds(3.0);
        // Exactly two values also means that one frame was read for the picture and no more.
        EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.0f}));
        EXPECT_FLOAT_EQ(group->alpha, 0.8f) << "shown again afterwards";
        EXPECT_FLOAT_EQ(plain->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    }
}

TEST_F(CertificateTest, SavingSaysWhereThePictureWentAndFallsBackToTheDataFolder) {
    CertificateSystem* system = Start();
    system->SaveCertificate();
    // The banner is fully visible 0.7 s after saving and gone by 4.2 s.
    RunSeconds(0.7);
    EXPECT_FLOAT_EQ(banner->alpha, 1.0f);
    EXPECT_EQ(saved->text, CertificateSystem::SavedIn(picturesDir_.string()));
    RunSeconds(3.5);
    EXPECT_FLOAT_EQ(banner->alpha, 0.0f) << "a short banner";

    // No pictures folder set up: xdg-user-dir answers the home folder, and the data folder is where it is.
    std::ofstream(dataDir_ / "config" / "user-dirs.dirs", std::ios::trunc) << "\n";
    // With the folder's entry gone there is no second copy, and the banner names the data folder
    // instead.
    system->SaveCertificate();
    RunSeconds(0.7);
    EXPECT_TRUE(system->picturesCopy.empty());
    EXPECT_EQ(saved->text, CertificateSystem::SavedIn(dataDir_.string()));

    // HOME is swapped for the two path checks and then put back. The shortening to ~ must match
    // whole folder names: the second path begins with the same letters as HOME but carries on
    // within the name, so it is shown in full.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", "/home/ana", 1);
    EXPECT_EQ(CertificateSystem::SavedIn("/home/ana/Pictures"), "Saved in ~/Pictures");
    EXPECT_EQ(CertificateSystem::SavedIn("/home/anabel/Pictures"), "Saved in /home/anabel/Pictures");
    setenv("HOME", home.c_str(), 1);
}

// A reader that returns false plays a failed capture. The 3 s equal the time in which the sharing
// test sees its launch, so the empty list is not just an early look.
TEST_F(CertificateTest, WithoutAPictureNothingIsShared) {
    engine::os::SetFrameReader([](engine::os::PixelImage&) { return false; });
    Start();
    field->SetText("Ana");
    RunFrames(1);
    share->Press();
    RunSeconds(3.0);
    EXPECT_TRUE(launched_.empty());
    EXPECT_TRUE(fs::is_empty(dataDir_) || !fs::exists(dataDir_ / "05-03-2027_14-07-09_SavedScreen.png"));
}

TEST_F(CertificateTest, MenuButtonShowsTheTitleAgainASecondLater) {
    engine::SceneManager::RegisterScene("LevelChooser", 0, [] { engine::GameObject::Create("MenuBuilt"); });
    // Set beforehand so that the click is seen to clear it, and at once rather than with the scene
    // change.
    level::GlobalData::skipSplash = true;
    CertificateSystem* system = Start();
    system->MainMenuButton_OnClick();
    EXPECT_FALSE(level::GlobalData::skipSplash);
    RunSeconds(0.9);
    EXPECT_EQ(engine::GameObject::Find("MenuBuilt"), nullptr);
    RunSeconds(0.2);
    EXPECT_NE(engine::GameObject::Find("MenuBuilt"), nullptr);
}

}  // namespace
}  // namespace menus
