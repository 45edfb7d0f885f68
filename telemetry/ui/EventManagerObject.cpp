/*
 * Builds in code what the telemetry library loads as resources, then makes the manager object.
 * CreateEventManagerObject registers the settings, the version text and two templates under fixed
 * paths, skipping what is already there. The manager receives the panel template and instantiates
 * it in Awake if the settings ask for the log; MakePanel in turn loads the row template by its
 * path. Both templates therefore have to be registered before the manager is added.
 */
#include "telemetry/ui/EventManagerObject.h"

#include <memory>

#include "engine/os/DeploymentSettings.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilding.h"
#include "telemetry/runtime/EventRecorderSettings.h"
#include "telemetry/runtime/GameEventManager.h"
#include "telemetry/ui/EventRecorderLogPanel.h"

namespace telemetry {

namespace {

constexpr const char* kRowTemplatePath = "EventTracker/EventRecorderLogMsg";
constexpr const char* kPanelTemplatePath = "EventTracker/EventRecorderRuntimeLog";
// Used for the row itself and for the grid's cell. The two must agree, because a row's texts are
// placed for this size and the list does not lay them out again.
constexpr engine::Vector2 kRowSize{1264.0f, 18.0f};
constexpr engine::Color kShade{0.1f, 0.13f, 0.22f, 0.92f};
constexpr engine::Color kInspectorShade{0.22f, 0.27f, 0.42f, 1.0f};

// The new element belongs to the parent's tree; the returned pointer is only for further setup,
// such as another alignment.
engine::Text* AddText(engine::GameObject* parent, const char* name, const engine::ui::Place& place,
                      int size) {
    engine::GameObject* element = engine::ui::Element(parent->transform(), name, place);
    auto* text = element->AddComponent<engine::Text>();
    text->fontSize = size;
    text->color = engine::Color::white;
    text->alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

// The columns run from 0 to 190 for the time, 195 to 275 for the type, and from 280 to the right
// edge for the preview, which at a width of 1264 leaves it 984.
engine::GameObject* MakeRow() {
    // Made at the size the list gives it: the list moves a row but does not lay out the row's own children.
    engine::GameObject* row =
        engine::ui::RootElement("LogMsg", {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {}, kRowSize});
    auto* msg = row->AddComponent<EventRecorderLogMsg>();
    msg->timestampUI =
        AddText(row, "Timestamp", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {}, {190.0f, 0.0f}}, 12);
    msg->msgTypeUI =
        AddText(row, "Type", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {195.0f, 0.0f}, {80.0f, 0.0f}}, 12);
    msg->msgPreviewUI = AddText(
        row, "Preview", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {280.0f, 0.0f}, {-280.0f, 0.0f}}, 12);
    return row;
}

// A screen-wide overlay, hidden until toggled: the rows in one column and a detail view over them.
engine::GameObject* MakePanel() {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("EventRecorderLog");
    // The high order draws the log over canvases with a lower one.
    root->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    root->AddComponent<engine::CanvasScaler>();
    engine::GameObject* log = engine::ui::Element(root->transform(), "RuntimeLog", engine::ui::Fill());
    log->AddComponent<engine::Image>()->color = kShade;
    engine::GameObject* list = engine::ui::Element(log->transform(), "Messages", engine::ui::Fill(8.0f));
    auto* grid = list->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kRowSize;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    // Added after the list under the same parent, so it is drawn over the rows.
    engine::GameObject* inspector =
        engine::ui::Element(log->transform(), "EventInspector", engine::ui::Fill(40.0f));
    inspector->AddComponent<engine::Image>()->color = kInspectorShade;
    engine::GameObject* previewRow = MakeRow();
    previewRow->transform().SetParent(&inspector->transform(), false);
    // The row hangs from the parent's top left corner by its own centre, so half its size is added
    // to the margins: {632 + 12, -9 - 10} = {644, -19} leaves 12 free at the left and 10 above.
    engine::ui::RectOf(*previewRow)
        .SetAnchoredPosition({kRowSize.x / 2.0f + 12.0f, -kRowSize.y / 2.0f - 10.0f});
    // The height is 56 less than the parent's and the centre sits 22 lower, so the text begins 28
    // + 22 = 50 below the top, clear of the preview row that ends at 28, and stops 6 above the
    // bottom.
    engine::Text* fullText =
        AddText(inspector, "FullText",
                {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -22.0f}, {-24.0f, -56.0f}}, 14);
    fullText->alignment = engine::TextAnchor::UpperLeft;
    inspector->SetActive(false);
    // Only this child is hidden. The panel component sits on the root, which stays active, so it
    // goes on taking messages while the log is out of sight.
    log->SetActive(false);

    // The fields are filled in a setup function because the panel's Awake already needs the
    // template and msgParent to make its rows.
    root->AddComponent<EventRecorderLogPanel>([&](EventRecorderLogPanel& panel) {
        panel.runtimeLog = log;
        panel.eventRecorderLogMsgTemplate = engine::Resources::Load<engine::ObjectTemplate>(kRowTemplatePath);
        panel.msgParent = &list->transform();
        panel.eventInspector = inspector;
        panel.previewMsgContainer = previewRow->GetComponent<EventRecorderLogMsg>();
        panel.messageInspectorFullTextUI = fullText;
    });
    return root;
}

// The path serves both as the key for Load and as the template's own first field.
void RegisterTemplate(const char* path, engine::TemplateFactory factory) {
    engine::Resources::Register<engine::ObjectTemplate>(
        path, std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate{path, std::move(factory)}));
}

}  // namespace

engine::GameObject* CreateEventManagerObject(const engine::os::DeploymentSettings& deployment) {
    // Registered once; a scene loaded again finds them and its copy of the manager destroys itself.
    if (!engine::Resources::Exists<EventRecorderSettingsSO>(EventRecorderConstants::SettingsResourcePath)) {
        auto settings = std::make_shared<EventRecorderSettingsSO>();
        // These values go in before ApplyDeployment, so that the deployment can replace the game
        // id; the reverse order would overwrite its choice.
        settings->eventId = "wumpets";
        settings->applicationVersion = WUMPETS_VERSION;
        settings->ApplyDeployment(deployment);
        engine::Resources::Register<EventRecorderSettingsSO>(EventRecorderConstants::SettingsResourcePath,
                                                             settings);
    }
    if (!engine::Resources::Exists<engine::TextAsset>(EventRecorderConstants::VersionResourcePath)) {
        engine::Resources::Register<engine::TextAsset>(
            EventRecorderConstants::VersionResourcePath,
            std::make_shared<engine::TextAsset>("EventRecorderVersion", std::string("v") + WUMPETS_VERSION));
    }
    // One check covers both templates, as they are registered together. A template added here
    // later would need the same treatment.
    if (!engine::Resources::Exists<engine::ObjectTemplate>(kPanelTemplatePath)) {
        RegisterTemplate(kRowTemplatePath, MakeRow);
        RegisterTemplate(kPanelTemplatePath, MakePanel);
    }
    engine::GameObject* object = engine::GameObject::Create("GameEventManager");
    // Set through the setup function because Awake reads logTemplate; assigned after AddComponent,
    // it could come too late for the log to be made.
    object->AddComponent<GameEventManager>([](GameEventManager& manager) {
        manager.logTemplate = engine::Resources::Load<engine::ObjectTemplate>(kPanelTemplatePath);
    });
    return object;
}

}  // namespace telemetry
