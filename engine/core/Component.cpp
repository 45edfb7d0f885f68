#include "engine/core/Component.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // Deactivation normally takes a component out of the phase lists first; this covers an owner freed
    // without the flush (runtime teardown of an object whose Awake never ran).
    if (detail::RuntimeImpl* runtime = detail::RuntimeImpl::TryCurrent()) runtime->RemoveFromPhases(*this);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (detail::RuntimeImpl* runtime = detail::RuntimeImpl::TryCurrent()) runtime->RefreshComponent(*this);
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("Routine not started: '" + name + "' is inactive or being destroyed");
        return {};
    }
    startedRoutines_ = true;
    return Runtime::Current().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (!startedRoutines_) return;
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->routines().StopAllOf(this);
}

}  // namespace engine
