#include "support/tween/UITweener_ZT.h"

namespace support {

UITweener_ZT* UITweener_ZT::current = nullptr;

void UITweener_ZT::OnFinished() {
    if (current == this) return;
    UITweener_ZT* const before = current;
    current = this;
    engine::GameObject* receiver = eventReceiver.get();
    if (receiver != nullptr && !callWhenFinished.empty()) {
        // Receivers may come and go while they run; take the list first and skip the destroyed.
        std::vector<engine::Ref<engine::Component>> targets;
        for (ITweenMessageReceiver_ZT* r : receiver->GetComponents<ITweenMessageReceiver_ZT>()) {
            if (auto* component = dynamic_cast<engine::Component*>(r)) targets.emplace_back(component);
        }
        const std::string message = callWhenFinished;
        for (const auto& target : targets) {
            if (auto* r = dynamic_cast<ITweenMessageReceiver_ZT*>(target.get()))
                r->OnTweenMessage(message, *this);
        }
    }
    current = before;
}

}  // namespace support
