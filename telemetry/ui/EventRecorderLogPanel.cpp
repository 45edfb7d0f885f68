/*
 * Shows log messages on screen with a fixed set of rows that are used over and over. Awake makes
 * the rows and attaches the panel to EventRecorderLog, which then delivers messages through
 * ShowMessage. The front of the queue is the row to reuse next, and its order matches the order on
 * screen. A tapped row finds the panel through Instance() and has its data copied into the detail
 * view.
 */
#include "telemetry/ui/EventRecorderLogPanel.h"

#include "engine/core/SingleInstance.h"
#include "engine/os/Launcher.h"
#include "engine/storage/PersistentData.h"
#include "engine/ui/Utf8.h"
#include "telemetry/runtime/EventRecorderSettings.h"

namespace telemetry {

// Types other than Error and Warning share LogColor. The result is rich text markup, so the text
// element has to interpret tags.
std::string EventRecorderLogMsg::TypeText(LogType type) {
    const char* color = type == LogType::Error     ? EventRecorderConstants::ErrorColor
                        : type == LogType::Warning ? EventRecorderConstants::WarningColor
                                                   : EventRecorderConstants::LogColor;
    return std::string("<color=") + color + ">[" + LogTypeName(type) + "]</color>";
}

// Counts decoded characters rather than bytes, so a multi-byte character is never split. A message
// exactly at the limit comes back unchanged; one character more gives the first limit characters
// plus "...".
std::string EventRecorderLogMsg::Preview(const std::string& message) {
    const std::size_t limit = EventRecorderConstants::MessagePreviewLength;
    std::u32string characters = engine::utf8::Decode(message);
    if (characters.size() <= limit) return message;
    characters.resize(limit);
    return engine::utf8::Encode(characters) + "...";
}

// The data fields are set even if a text element is gone, since CopyFrom and the detail view read
// them and not the texts.
void EventRecorderLogMsg::Fill(const std::string& timestamp, LogType type, const std::string& message) {
    Msg = message;
    for (char& c : Msg) c = c == '\n' ? ' ' : c;
    PreviewMsg = Preview(Msg);
    Type = type;
    Timestamp = timestamp;
    if (auto* text = timestampUI.get()) text->text = "[" + Timestamp + "]";
    if (auto* text = msgTypeUI.get()) text->text = TypeText(Type);
    if (auto* text = msgPreviewUI.get()) text->text = PreviewMsg;
    // Rows are created inactive, so an unused one takes no place in the list until its first
    // message.
    gameObject().SetActive(true);
}

void EventRecorderLogMsg::CopyFrom(const EventRecorderLogMsg& other) {
    Fill(other.Timestamp, other.Type, other.Msg);
}

void EventRecorderLogMsg::OnPressed() {
    if (auto* panel = EventRecorderLogPanel::Instance()) panel->ShowEventInspector(*this);
}

void EventRecorderLogMsg::OnPointerClick(engine::PointerEventData&) {
    OnPressed();
}

EventRecorderLogPanel* EventRecorderLogPanel::Instance() {
    return engine::SingleInstance<EventRecorderLogPanel>();
}

void EventRecorderLogPanel::Awake() {
    // A duplicate leaves before attached_ is set, so its OnDestroy does not touch the survivor's
    // view.
    if (!engine::ClaimSingleInstance(*this)) {
        engine::Destroy(&gameObject());
        return;
    }
    // Without a template no rows are made; the panel still attaches, and ShowMessage then drops
    // what it receives.
    for (int i = 0; i < EventRecorderConstants::RuntimeLogMaxMessages && eventRecorderLogMsgTemplate; ++i) {
        engine::GameObject* row = engine::Instantiate(*eventRecorderLogMsgTemplate, msgParent.get());
        if (row == nullptr) break;
        row->SetActive(false);
        if (auto* msg = row->GetComponent<EventRecorderLogMsg>())
            _msgInstanceQueue.push_back(msg->ref<EventRecorderLogMsg>());
    }
    attached_ = true;
    // Attaching comes after the rows exist, because messages logged earlier may be delivered here
    // and would be dropped with an empty queue.
    EventRecorderLog::AttachView(this);
}

void EventRecorderLogPanel::OnDestroy() {
    if (!attached_) return;
    EventRecorderLog::DetachView(this);
}

// With three rows A, B, C, messages 1 to 3 fill them in turn; message 4 overwrites A and moves it
// to the end, so the screen shows 2, 3, 4. Destroyed rows at the front are discarded first.
void EventRecorderLogPanel::ShowMessage(const std::string& timestamp, LogType type,
                                        const std::string& message) {
    while (!_msgInstanceQueue.empty() && !_msgInstanceQueue.front()) _msgInstanceQueue.pop_front();
    if (_msgInstanceQueue.empty()) return;
    engine::Ref<EventRecorderLogMsg> row = _msgInstanceQueue.front();
    _msgInstanceQueue.pop_front();
    row->Fill(timestamp, type, message);
    row->transform().SetAsLastSibling();
    _msgInstanceQueue.push_back(row);
}

void EventRecorderLogPanel::ToggleRuntimeLog() {
    // Closed in both directions, so the log opens on the list and not on an old detail view.
    CloseEventInspector();
    if (auto* log = runtimeLog.get()) log->SetActive(!log->activeSelf());
}

void EventRecorderLogPanel::CloseEventInspector() {
    if (auto* inspector = eventInspector.get()) inspector->SetActive(false);
}

// The data is copied, so the open view keeps its message even when the row is reused. The full
// text has no line breaks, as Fill turned them into spaces.
void EventRecorderLogPanel::ShowEventInspector(const EventRecorderLogMsg& row) {
    if (auto* preview = previewMsgContainer.get()) preview->CopyFrom(row);
    if (auto* text = messageInspectorFullTextUI.get()) text->text = row.Msg;
    if (auto* inspector = eventInspector.get()) inspector->SetActive(true);
}

void EventRecorderLogPanel::OpenPersistentDataPath() {
    // xdg-open hands the folder to the desktop's default file manager.
    engine::os::Launch({"xdg-open", engine::PersistentDataPath()});
}

}  // namespace telemetry
