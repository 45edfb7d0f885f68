#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "telemetry/runtime/EventRecorderLog.h"

namespace telemetry {

class EventRecorderLogPanel;

// One row of the on-screen log.
class EventRecorderLogMsg : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Text> timestampUI;
    engine::Ref<engine::Text> msgTypeUI;
    engine::Ref<engine::Text> msgPreviewUI;

    std::string Msg;
    std::string PreviewMsg;
    LogType Type = LogType::Log;
    std::string Timestamp;

    // Fills the row: line feeds become spaces, the preview is cut to MessagePreviewLength characters.
    void Fill(const std::string& timestamp, LogType type, const std::string& message);
    // Shows another row's data (the detail view's preview row).
    void CopyFrom(const EventRecorderLogMsg& other);
    void OnPressed();
    void OnPointerClick(engine::PointerEventData& data) override;

    // "<color=#33A851>[Log]</color>" and its kin.
    static std::string TypeText(LogType type);
    static std::string Preview(const std::string& message);
};

// The library's on-screen log: the newest RuntimeLogMaxMessages rows, oldest first, and a detail view of a
// tapped row. One exists at a time; it takes the messages logged before it existed.
class EventRecorderLogPanel : public engine::Component, public IRuntimeLogView {
public:
    engine::Ref<engine::GameObject> runtimeLog;
    std::shared_ptr<engine::ObjectTemplate> eventRecorderLogMsgTemplate;
    engine::Ref<engine::Transform> msgParent;
    engine::Ref<engine::GameObject> eventInspector;
    engine::Ref<EventRecorderLogMsg> previewMsgContainer;
    engine::Ref<engine::Text> messageInspectorFullTextUI;

    void Awake() override;
    void OnDestroy() override;

    void ShowMessage(const std::string& timestamp, LogType type, const std::string& message) override;
    void ToggleRuntimeLog();
    void CloseEventInspector();
    void ShowEventInspector(const EventRecorderLogMsg& row);
    void OpenPersistentDataPath();

    static EventRecorderLogPanel* Instance();
    // The rows in the order they will be reused (oldest first).
    const std::deque<engine::Ref<EventRecorderLogMsg>>& rows() const { return _msgInstanceQueue; }

private:
    std::deque<engine::Ref<EventRecorderLogMsg>> _msgInstanceQueue;
    bool attached_ = false;
};

}  // namespace telemetry
