/*
 * Keeps one shared list of enabled colliders, which scene-wide casts walk, and wraps each shape's
 * own ray test with the enabled check and the collider pointer.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

void Forget(Collider* collider) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), collider), all.end());
}
}  // namespace

Transform* RaycastHit::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled()) return false;
    // The shape fills a local hit, so the caller's stays untouched on a miss.
    RaycastHit found;
    if (!RaycastShape(ray, maxDistance, found)) return false;
    found.collider = const_cast<Collider*>(this);
    hit = found;
    return true;
}

void Collider::OnEnable() {
    // Removing first keeps one entry per collider; enabling again moves it to the end.
    Forget(this);
    Registry().push_back(this);
}

void Collider::OnDisable() {
    Forget(this);
}

Collider::~Collider() {
    // Leaves no dangling pointer in the list, even if OnDisable never ran.
    Forget(this);
}

const std::vector<Collider*>& Collider::Active() {
    return Registry();
}

}  // namespace engine
