/*
 * Shows the certificate with the level reached, the date and the typed name, and saves it as a
 * picture. Saving and sharing follow the same path: move the controls away, hide the other groups,
 * wait, let SaveScreen capture and write the file, then bring groups and controls back. SaveScreen
 * leaves its result in filename and, if the copy worked, in picturesCopy, which the banner and
 * Share prefer. busy_ keeps a second save or share from starting while one is under way.
 */
#include "menus/screens/CertificateSystem.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/os/Desktop.h"
#include "engine/os/PngEncoder.h"
#include "engine/os/ScreenCapture.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/Text.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/pieces/SceneNames.h"
#include "frame/task/Task.h"
#include "menus/screens/MenuHooks.h"
#include "puzzle/data/GlobalData.h"

namespace menus {

namespace {
constexpr const char* kHighestLevel = "HighestLevel";

constexpr std::array<std::string_view, 12> kMonths = {
    engine::i18n::NC_("month", "January"),   engine::i18n::NC_("month", "February"),
    engine::i18n::NC_("month", "March"),     engine::i18n::NC_("month", "April"),
    engine::i18n::NC_("month", "May"),       engine::i18n::NC_("month", "June"),
    engine::i18n::NC_("month", "July"),      engine::i18n::NC_("month", "August"),
    engine::i18n::NC_("month", "September"), engine::i18n::NC_("month", "October"),
    engine::i18n::NC_("month", "November"),  engine::i18n::NC_("month", "December")};

// The frame as 24-bit RGB, whatever the reader handed over.
engine::os::PixelImage ToRgb(const engine::os::PixelImage& frame) {
    if (frame.channels == 3) return frame;
    engine::os::PixelImage rgb{frame.width, frame.height, 3, frame.bottomUp, {}};
    const std::size_t count = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    rgb.pixels.resize(count * 3);
    // A frame without exactly three channels is read as four bytes a pixel and the fourth is
    // dropped: bytes 8, 9 and 10 of pixel 2 land at 6, 7 and 8.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t c = 0; c < 3; ++c) rgb.pixels[i * 3 + c] = frame.pixels[i * 4 + c];
    return rgb;
}
}  // namespace

// The name is exact to the second, so two pictures taken within one second get the same path.
std::string CertificateSystem::PicturePath(const engine::os::CivilTime& localTime) {
    return engine::PersistentDataPath() + "/" +
           engine::os::FormatCivilTime(localTime, "dd-MM-yyyy_HH-mm-ss") + "_SavedScreen.png";
}

// Shortens the home folder: with HOME at /home/user, /home/user/Pictures reads "Saved in
// ~/Pictures". The slash in the prefix keeps /home/user2 from matching; it also means that the
// home folder itself is shown in full.
std::string CertificateSystem::SavedIn(const std::string& folder) {
    const char* home = std::getenv("HOME");
    std::string shown = folder;
    if (home != nullptr && home[0] != '\0') {
        const std::string prefix = std::string(home) + "/";
        if (shown.rfind(prefix, 0) == 0) shown = "~/" + shown.substr(prefix.size());
    }
    return "Saved in " + shown;
}

std::string CertificateSystem::CertificateDate(const engine::os::CivilTime& localTime) {
    std::array<std::string, 12> months;
    for (std::size_t i = 0; i < months.size(); ++i) months[i] = engine::i18n::TrCtx("month", kMonths[i]);
    // TRANSLATORS: the date on the certificate. MMMM is the month's name, dd the day, yyyy the year; other
    // letters stay as written ("dd de MMMM de yyyy").
    return engine::os::FormatCivilTime(localTime, engine::i18n::TrCtx("certificate date", "MMMM dd, yyyy"),
                                       &months);
}

// The search goes on after the number just put in, so inserted text is not looked at again. With
// level 12, "{0} of {0}" becomes "12 of {0}" and then, searching from position 2, "12 of 12". Text
// without the mark comes back unchanged.
std::string CertificateSystem::FillBody(const std::string& format, int level) {
    std::string body = format;
    const std::string number = std::to_string(level);
    for (auto at = body.find("{0}"); at != std::string::npos; at = body.find("{0}", at + number.size()))
        body.replace(at, 3, number);
    return body;
}

// An empty body, or one that starts with a capital, is read without "You ". The cast is needed
// because islower is undefined for negative values, which a plain char can hold for bytes outside
// ASCII.
std::string CertificateSystem::SpokenCertificate(const std::string& body) {
    // The body goes on from the name line above it ("Sam / helped the Wumpets ..."); before a name is
    // typed it is read to the child as "You helped ...".
    const bool continuesName = !body.empty() && std::islower(static_cast<unsigned char>(body[0])) != 0;
    return "Certificate. " + std::string(continuesName ? "You " : "") + body;
}

void CertificateSystem::Start() {
    FadeSetToBlack(fader);
    FadeIn(fader, 1.0f);
    int highest = engine::PlayerPrefs::GetInt(kHighestLevel);
    // A stored value no level can have (a damaged store) shows the nearest one that can.
    highest = std::max(highest, 0);
    // A highestShown of 0 or less sets no upper limit. With 60, a stored 99 shows as 60 and a
    // stored -3 as 0.
    if (highestShown > 0) highest = std::min(highest, highestShown);
    if (engine::Text* body = cert_bodyLabel.get()) {
        engine::i18n::Reshape(*body,
                              [highest](const std::string& format) { return FillBody(format, highest); });
        // Spoken only after Reshape, so that the text read out has the level filled in.
        ReadAloud::Shown(SpokenCertificate(body->text));
    }
    // The day is taken once and kept in the lambda, so working the text out again does not change
    // the date.
    if (engine::Text* date = cert_DateLabel.get())
        engine::i18n::Localize(
            *date, [today = engine::os::WallClock::LocalNow()] { return CertificateDate(today); });
}

void CertificateSystem::Update() {
    const engine::InputField* field = nameField.get();
    if (field == nullptr) return;
    if (engine::Button* share = emailButton.get()) share->SetInteractable(!field->text().empty());
    if (engine::Text* shown = cert_NameLabel.get()) shown->text = field->text();
}

// Takes the screen as it stands, without moving the controls away or looking at busy_.
void CertificateSystem::TakeScreenshot() {
    StartCoroutine(SaveScreen());
}

void CertificateSystem::SaveCertificate() {
    if (busy_) return;
    StartCoroutine(SaveWithoutControls());
}

void CertificateSystem::ShareCertEmail() {
    if (busy_) return;
    RecordCertificateEmailed();
    MoveControls(false);
    if (engine::InputField* field = nameField.get()) field->gameObject().SetActive(false);
    StartCoroutine(Share());
}

// Calls must come in pairs: hiding notes a group's alpha before setting it to 0, and showing puts
// it back, so 0.8 returns to 0.8. Hiding twice in a row would note 0. Names not found are skipped;
// an object without a CanvasGroup is given one.
void CertificateSystem::HideOthers(bool hidden) {
    // The banner of an earlier save is not part of the certificate either.
    if (hidden) {
        StopCoroutine(banner_);
        if (engine::CanvasGroup* banner = savedBanner.get()) banner->alpha = 0.0f;
    }
    if (!hidden) {
        for (const auto& [group, alpha] : hiddenGroups_)
            if (engine::CanvasGroup* shown = group.get()) shown->alpha = alpha;
        hiddenGroups_.clear();
        return;
    }
    for (const std::string& otherName : hiddenWhilePictured) {
        engine::GameObject* other = engine::GameObject::Find(otherName);
        if (other == nullptr) continue;
        auto* group = other->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) group = other->AddComponent<engine::CanvasGroup>();
        hiddenGroups_.emplace_back(group->ref<engine::CanvasGroup>(), group->alpha);
        group->alpha = 0.0f;
    }
}

void CertificateSystem::MoveControls(bool onScreen) {
    for (const auto& tween : {cert_EmailButtonTween, cert_MenuButtonTween}) {
        if (engine::PositionTween* move = tween.get()) {
            if (onScreen)
                move->PlayForward();
            else
                move->PlayReverse();
        }
    }
}

engine::Routine CertificateSystem::SaveScreen() {
    // The capture waits for the end of the frame, when everything has been drawn.
    co_await engine::WaitEndOfFrame{};
    engine::os::PixelImage frame;
    if (!engine::os::CaptureFrame(frame)) {
        engine::Log::Warning("Certificate: the screen could not be read; no picture saved");
        co_return;
    }
    filename = PicturePath(engine::os::WallClock::LocalNow());
    // Emptied first, so that a copy failing now cannot leave the banner and Share with the
    // previous picture.
    picturesCopy.clear();
    engine::Log::Info("Certificate: saving " + filename);
    if (!engine::os::WritePng(filename, ToRgb(frame))) {
        engine::Log::Error("Certificate: could not write " + filename);
        co_return;
    }
    CopyToPictures();
    // An older banner routine would still be counting and would hide the new banner too early.
    StopCoroutine(banner_);
    banner_ = StartCoroutine(ShowSavedBanner());
}

// The data directory is hidden from most people: the picture goes where pictures are looked for too.
void CertificateSystem::CopyToPictures() {
    namespace fs = std::filesystem;
    const std::string dataDir = engine::PersistentDataPath();
    const std::string folder = engine::os::PicturesFolder(dataDir);
    std::error_code error;
    // If both names lead to the same folder the picture is already there, and copying would put
    // the file onto itself. A comparison that fails counts as different, and the copy is still
    // tried.
    if (folder == dataDir || fs::equivalent(folder, dataDir, error)) return;
    const fs::path copy = fs::path(folder) / fs::path(filename).filename();
    fs::copy_file(filename, copy, fs::copy_options::overwrite_existing, error);
    if (error) {
        engine::Log::Warning("Certificate: could not copy the picture to " + folder + ": " + error.message());
        return;
    }
    picturesCopy = copy.string();
    engine::Log::Info("Certificate: copied to " + picturesCopy);
}

engine::Routine CertificateSystem::ShowSavedBanner() {
    engine::CanvasGroup* banner = savedBanner.get();
    if (banner == nullptr) co_return;
    const std::string& shown = picturesCopy.empty() ? filename : picturesCopy;
    if (engine::Text* words = savedLabel.get())
        words->text = SavedIn(std::filesystem::path(shown).parent_path().string());
    banner->alpha = 1.0f;
    co_await engine::WaitRealSeconds{savedBannerSeconds};
    if ((banner = savedBanner.get()) != nullptr) banner->alpha = 0.0f;
}

engine::Routine CertificateSystem::SaveWithoutControls() {
    busy_ = true;
    engine::InputField* field = nameField.get();
    const bool fieldShown = field != nullptr && field->gameObject().activeSelf();
    MoveControls(false);
    if (fieldShown) field->gameObject().SetActive(false);
    HideOthers(true);
    // Half a second for the controls to slide away; capturing sooner could catch them in the
    // picture.
    co_await engine::WaitSeconds{0.5f};
    co_await SaveScreen();
    HideOthers(false);
    co_await engine::WaitSeconds{0.5f};
    MoveControls(true);
    // The field comes back only if it was showing before, and is fetched again because it may be
    // gone after the waits.
    if (fieldShown && (field = nameField.get()) != nullptr) field->gameObject().SetActive(true);
    busy_ = false;
}

engine::Routine CertificateSystem::Share() {
    busy_ = true;
    HideOthers(true);
    co_await engine::WaitSeconds{0.5f};
    co_await SaveScreen();
    HideOthers(false);
    co_await engine::WaitSeconds{1.0f};
    MoveControls(true);
    co_await engine::WaitSeconds{1.0f};
    busy_ = false;
    const std::string& picture = picturesCopy.empty() ? filename : picturesCopy;
    // Success is reported only if there is a picture and ShareFile says it worked.
    if (!picture.empty() && engine::os::ShareFile(picture)) ShareButton_OnClick();
}

void CertificateSystem::ShareButton_OnClick() {
    ShareSuccess();
}

void CertificateSystem::ShareSuccess() {
    engine::Log::Info(FillBody(successShareText, engine::PlayerPrefs::GetInt(kHighestLevel)));
}

// The scene loads after 1 second, twice the length of the fade, so the screen has time to turn
// black. The lambda holds nothing of this object and so does not need it to live that long.
void CertificateSystem::MainMenuButton_OnClick() {
    FadeToBlack(fader, 0.5f);
    level::GlobalData::skipSplash = false;
    world::Task::DeferredCall(1.0f, [] { engine::SceneManager::LoadScene(scene_names::kLevelChooser.name); });
}

}  // namespace menus
