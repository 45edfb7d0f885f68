/*
 * Drives the level menu from stored statuses to a scene load. Start numbers the levels,
 * ComputeStatuses combines the stored statuses with the rule that a beaten level opens the next,
 * and the buttons are labelled, bound and refreshed from the result. A click reaches SelectMap,
 * which records the map name in GlobalData and loads the play scene after a fade. Numbering has to
 * come before labelling, and StatusAt answers from the last computed statuses. UpdateLevelStatus
 * repeats the status work without binding the buttons again.
 */
#include "menus/screens/LevelChooserController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/pieces/SceneNames.h"
#include "frame/task/Task.h"
#include "level/play/HintKeys.h"
#include "menus/screens/LevelButtonLook.h"
#include "menus/screens/MenuHooks.h"
#include "puzzle/data/GlobalData.h"
#include "puzzle/data/LevelData.h"

namespace menus {

namespace {
bool IsDialogue(const std::string& name) {
    return name.find("Scene") != std::string::npos;
}

bool Playable(const std::string& status) {
    return status == LevelChooserController::kAvailable || status == LevelChooserController::kBeaten;
}

std::string StatusKey(const std::string& mapName) {
    return mapName + LevelChooserController::kStatusSuffix;
}

// Eases in and out: a quarter of the way through, x = 0.25 gives a weight of 0.15625, so 0.6 to
// 1.0 has reached 0.6625. The clamp keeps a late x from overshooting the target.
float SmoothStep(float from, float to, float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return from + (to - from) * (3.0f * x * x - 2.0f * x * x * x);
}

// The object named DialogLevelIcon among the button's descendants, inactive ones included.
engine::GameObject* FindDialogIcon(engine::Transform& parent) {
    // Depth first: a child is tested before its own descendants, and the first match ends the
    // search.
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child->gameObject().name == "DialogLevelIcon") return &child->gameObject();
        if (engine::GameObject* deeper = FindDialogIcon(*child)) return deeper;
    }
    return nullptr;
}
}  // namespace

void LevelChooserController::Start() {
    engine::Time::SetTimeScale(1.0f);
    FadeSetToBlack(fader);
    FadeIn(fader, 1.0f);
    if (level::GlobalData::skipSplash) {
        if (engine::Button* play = playButton.get()) play->onClick.Invoke();
    }
    NumberLevels();
    MusicSetupOnNewScene();
    StartCoroutine(ChangePitchOver(0.6f, 1.0f));
    ComputeStatuses();

    if (levelButtons.size() < levelFiles.size())
        engine::Log::Error("Menu: " + std::to_string(levelFiles.size()) + " levels but only " +
                           std::to_string(levelButtons.size()) + " buttons; the rest cannot be chosen");
    const std::size_t count = std::min(levelButtons.size(), levelFiles.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Button* button = levelButtons[i].get();
        const LevelFile& file = levelFiles[i];
        if (button == nullptr || !file.data) continue;
        // The listener captures its own copy of this name, so the click does not depend on the
        // loop's variables.
        const std::string mapName = file.data->mapName;
        button->onClick.AddListener(this, [this, mapName] { SelectMap(mapName); });
        if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = file.data->mapNumber == 0 ? std::string() : std::to_string(file.data->mapNumber);
        button->SetInteractable(false);
        button->gameObject().name = "LevelButton_" + std::to_string(i);
        button->SetInteractable(Playable(StatusAt(i)));
        // The icon follows the asset name, while the blank number above follows mapName through
        // NumberLevels, so a dialogue level needs "Scene" in both to get both.
        if (IsDialogue(file.assetName)) {
            if (engine::GameObject* icon = FindDialogIcon(button->transform())) icon->SetActive(true);
        }
    }
    RefreshButtons();
    RefreshCertificateButton();
    std::size_t playable = 0;
    // This counts over the whole level list, so levels without a button are included.
    for (std::size_t i = 0; i < levelFiles.size(); ++i) playable += Playable(StatusAt(i)) ? 1 : 0;
    engine::Log::Info("Menu: LevelChooser offers " + std::to_string(levelFiles.size()) + " levels, " +
                      std::to_string(playable) + " playable");
}

void LevelChooserController::NumberLevels() {
    int counter = 1;
    for (LevelFile& file : levelFiles) {
        if (!file.data) continue;
        // Dialogue levels take 0 and do not advance the counter: dialogue, puzzle, puzzle,
        // dialogue, puzzle becomes 0, 1, 2, 0, 3.
        file.data->mapNumber = IsDialogue(file.data->mapName) ? 0 : counter++;
    }
}

void LevelChooserController::ComputeStatuses() {
    // The first level has no predecessor to open it, so it is stored as available unless it is
    // already beaten.
    if (!levelFiles.empty() && levelFiles.front().data) {
        const std::string key = StatusKey(levelFiles.front().data->mapName);
        if (engine::PlayerPrefs::GetString(key) != kBeaten) engine::PlayerPrefs::SetString(key, kAvailable);
    }
    levelStatus.clear();
    level::GlobalData::levelNames.clear();
    for (std::size_t i = 0; i < levelFiles.size(); ++i) {
        const std::string mapName = levelFiles[i].data ? levelFiles[i].data->mapName : std::string();
        // An entry without a record still adds an empty name, which keeps levelNames index for
        // index with levelFiles.
        level::GlobalData::levelNames.push_back(mapName);
        // A mapName that occurs twice is read from storage once, so the later entry does not wipe
        // out a status raised by the line below.
        if (!levelStatus.contains(mapName))
            levelStatus[mapName] = engine::PlayerPrefs::GetString(StatusKey(mapName));
        // Stored "beaten", "", "" becomes "beaten", "available", "": the raised level is not
        // itself beaten, so the opening stops there. The raise lives in levelStatus and is not
        // written to storage. An entry without a record has an empty status and so opens nothing
        // after it.
        if (i > 0 && StatusAt(i - 1) == kBeaten && levelStatus[mapName] != kBeaten)
            levelStatus[mapName] = kAvailable;
    }
}

std::string LevelChooserController::StatusAt(std::size_t index) const {
    if (index >= levelFiles.size() || !levelFiles[index].data) return {};
    const auto found = levelStatus.find(levelFiles[index].data->mapName);
    return found == levelStatus.end() ? std::string() : found->second;
}

void LevelChooserController::RefreshButtons() {
    const std::size_t count = std::min(levelButtons.size(), levelFiles.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Button* button = levelButtons[i].get();
        if (button == nullptr) continue;
        const std::string status = StatusAt(i);
        button->SetInteractable(false);
        button->SetInteractable(Playable(status));
        // A stored hint stage of 3 or more counts as helped; Show uses it just for beaten levels.
        const bool helped =
            levelFiles[i].data &&
            engine::PlayerPrefs::GetInt(level::HintStageAtWinKey(levelFiles[i].data->mapName)) >= 3;
        if (auto* look = button->GetComponent<LevelButtonLook>()) look->Show(status, helped);
    }
}

// The comparison is strict: a highest level of 14 leaves the button disabled, 15 enables it.
void LevelChooserController::RefreshCertificateButton() {
    if (engine::Button* button = certificateButton.get())
        button->SetInteractable(engine::PlayerPrefs::GetInt(kHighestLevel) > kCertificateAfter);
}

void LevelChooserController::UpdateLevelStatus() {
    ComputeStatuses();
    RefreshButtons();
    RefreshCertificateButton();
}

void LevelChooserController::SelectMap(const std::string& filename) {
    if (std::find(levelsToBugOn.begin(), levelsToBugOn.end(), filename) != levelsToBugOn.end())
        levelSelectedToSeeBugger = filename;
    selectedMapFilename = filename;
    level::GlobalData::mapSelectedInMenu = filename;
    level::GlobalData::SetNextLevel();
    FadeToBlack(fader, 0.5f);
    // The load waits 0.6 s so that the 0.5 s fade can finish first; the 0.4 s pitch slide started
    // below also fits in that time. Shortening the delay would cut the fade off.
    world::Task::DeferredCall(0.6f, [] { engine::SceneManager::LoadScene(scene_names::kPlayLevel.name); });
    if (!IsDialogue(filename)) StartCoroutine(ChangePitchOver(1.0f, 0.6f));
}

void LevelChooserController::LaunchCertificateScene() {
    FadeToBlack(fader, 0.5f);
    world::Task::DeferredCall(0.6f,
                              [] { engine::SceneManager::LoadScene(scene_names::kCertificate.buildIndex); });
}

void LevelChooserController::GoToEndScene() {
    engine::SceneManager::LoadScene(scene_names::kWinScreen.name);
}

void LevelChooserController::LoadTestMap() {
    engine::SceneManager::LoadScene(scene_names::kTest.name);
}

void LevelChooserController::ReturnFromBugger() {
    // SelectMap fills this name when the chosen map is in levelsToBugOn, and later choices outside
    // that list leave it alone. While it is empty nothing is loaded.
    if (!levelSelectedToSeeBugger.empty()) SelectMap(levelSelectedToSeeBugger);
}

void LevelChooserController::UnlockAll() {
    for (const LevelFile& file : levelFiles)
        if (file.data) engine::PlayerPrefs::SetString(StatusKey(file.data->mapName), kAvailable);
    engine::SceneManager::LoadScene(scene_names::kLevelChooser.buildIndex);
    engine::PlayerPrefs::SetInt(kHighestLevel, 36);
}

void LevelChooserController::Update() {
    // The letters act on release, so Shift must still be held at the moment the letter key comes
    // up.
    if (!level::GlobalData::devKeys || !engine::Input::GetKey(engine::KeyCode::LeftShift)) return;
    if (engine::Input::GetKeyUp(engine::KeyCode::C)) {
        engine::Log::Info("Menu: every stored setting deleted (Shift+C)");
        // The statuses in memory and the buttons stay as they were until ComputeStatuses and the
        // refreshes run again.
        engine::PlayerPrefs::DeleteAll();
    }
    if (engine::Input::GetKeyUp(engine::KeyCode::U)) UnlockAll();
    if (engine::Input::GetKeyUp(engine::KeyCode::T)) LoadTestMap();
}

void LevelChooserController::OnApplicationQuit() {
    engine::PlayerPrefs::SetInt("SawFirstZentrioBugger", 0);
}

engine::Routine LevelChooserController::ChangePitchOver(float from, float to) {
    float elapsed = 0.0f;
    while (elapsed < 0.4f) {
        MusicChangePitch(SmoothStep(from, to, elapsed / 0.4f));
        elapsed += engine::Time::deltaTime();
        co_await engine::WaitNextFrame{};
    }
    // The loop ends once 0.4 s have passed, usually between two steps of the curve, so the exact
    // target is set here.
    MusicChangePitch(to);
}

}  // namespace menus
