/*
 * Keeps the tree of game objects and converts between local and world space. Only local values are
 * stored: world getters climb the parent chain on each call, so a change to a parent shows in its
 * descendants at the next read. World setters work the other way, turning the given value into a
 * local one through the parent. Reparenting and reordering move the owning pointer between child
 * lists or the scene's root list, and both must stay out of subtrees the engine is walking.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
float SafeDivide(float a, float b) {
    // A parent flattened to zero on an axis gives 0 here instead of an infinity or NaN that would
    // spread to every descendant.
    return b != 0.0f ? a / b : 0.0f;
}
}  // namespace

Transform::Transform() = default;

Transform::~Transform() {
    while (!children_.empty()) {
        // The child leaves the list before it is destroyed at the end of the loop body, so the
        // list never holds an object whose destructor is running. Children go last to first.
        std::unique_ptr<GameObject> child = std::move(children_.back());
        children_.pop_back();
    }
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The local matrix is on the right because it applies to a point first, then the parent's. The
    // call recurses once per ancestor.
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Quaternion world = worldRotation.normalized();
    // World is parent times local, so local is the parent's inverse times world. With a parent
    // turned 90 degrees about y and a wanted 120, the local turn is 30.
    localRotation_ =
        parent_ != nullptr ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return localToWorldMatrix().MultiplyPoint3x4(localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return worldToLocalMatrix().MultiplyPoint3x4(worldPoint);
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(Vector3 localVector) const {
    return localToWorldMatrix().MultiplyVector(localVector);
}

Vector3 Transform::InverseTransformVector(Vector3 worldVector) const {
    return worldToLocalMatrix().MultiplyVector(worldVector);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // A Self translation is rotated but not scaled: (0, 0, 2) moves two world units along forward
    // whatever the object's scale.
    const Vector3 delta = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left of the world rotation to turn about the world's axes.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it
    // was.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    if (newParent == parent_) return;
    // IsChildOf also answers true for the transform itself, so this refuses self-parenting too.
    // Either would close a loop and the walks up the parent chain would never end.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Transform: '" + self.name + "' cannot be put under its own descendant '" +
                   newParent->gameObject().name + "'");
        return;
    }
    detail::RuntimeImpl& runtime = detail::RuntimeImpl::Current();
    // Moving a node out of (or into) a part of the tree the engine is walking would skip or revisit nodes.
    WUMPETS_ASSERT(!runtime.InWalkedSubtree(self));
    WUMPETS_ASSERT(newParent == nullptr || !runtime.InWalkedSubtree(newParent->gameObject()));

    // World values are derived from parent_, so they have to be taken before the links change.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Scene& scene = self.scene();

    std::vector<std::unique_ptr<GameObject>>& oldSiblings =
        parent_ != nullptr ? parent_->children_ : scene.roots_;
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(),
                           [&self](const std::unique_ptr<GameObject>& p) { return p.get() == &self; });
    WUMPETS_ASSERT(it != oldSiblings.end());
    // The holder owns the object between the two lists. Erasing the slot without moving the
    // pointer out first would destroy the object.
    std::unique_ptr<GameObject> holder = std::move(*it);
    oldSiblings.erase(it);
    if (newParent != nullptr) {
        newParent->children_.push_back(std::move(holder));
    } else {
        scene.roots_.push_back(std::move(holder));
        self.scene_ = &scene;
    }
    parent_ = newParent;

    if (worldPositionStays) {
        SetRotation(worldRotation);
        if (parent_ != nullptr) {
            const Vector3 parentScale = parent_->lossyScale();
            // Dividing by the parent's scale undoes the product in lossyScale: a world scale of 6
            // under a parent of 2 becomes a local 3.
            localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
        } else {
            localScale_ = worldScale;
        }
        SetPosition(worldPosition);
    }
    // Runs once links and local values are final, since the new parent may differ in active state.
    // A root counts as having an active parent.
    runtime.PropagateActive(self, parent_ == nullptr || parent_->gameObject().activeInHierarchy());
}

Transform* Transform::GetChild(int index) const {
    WUMPETS_ASSERT(index >= 0 && index < childCount());
    return &children_[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        const std::size_t slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
        const Transform* next = nullptr;
        // The first sibling with the name wins and there is no backtracking. For "arm/hand" with
        // two children called "arm", only the first is searched for "hand".
        for (const auto& child : current->children_) {
            if (child->name == part) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    // An empty path never leaves this transform and answers nullptr, not the transform itself.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    GameObject& self = gameObject();
    const auto& siblings = parent_ != nullptr ? parent_->children_ : self.scene().roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    WUMPETS_ASSERT(!detail::RuntimeImpl::Current().InWalkedSubtree(self));
    auto& siblings = parent_ != nullptr ? parent_->children_ : self.scene().roots_;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) return;
    std::unique_ptr<GameObject> holder = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // The target is the index in the finished list, after removal has closed the gap: moving A to
    // 2 in A B C D gives B C D, then B C A D.
    siblings.insert(siblings.begin() + to, std::move(holder));
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

// SetParent takes each child out of children_, which is what ends the loop. Working from the back
// avoids shifting the rest, and the children join the scene's roots in reverse order.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->transform().SetParent(nullptr, true);
}

}  // namespace engine
