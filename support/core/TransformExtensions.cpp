/*
 * Reparents transforms, lists or finds direct children, and copies placement from one transform to
 * another. TransformArg lets callers pass an object or its transform, and the work is done on the
 * transform either way. The longer MakeChildOf overloads build on the plain one, and the object
 * lookups build on the transform lookups.
 */
#include "support/core/TransformExtensions.h"

namespace support {

void MakeChildOf(TransformArg child, TransformArg parent) {
    child.get().SetParent(&parent.get());
}

void MakeChildOf(TransformArg child, TransformArg parent, engine::Vector3 localPosition) {
    MakeChildOf(child, parent);
    // Must follow the reparenting: a local position is measured from the parent, and SetParent
    // would recompute it to keep the world placement.
    child.get().SetLocalPosition(localPosition);
}

void MakeChildOf(TransformArg child, TransformArg parent, engine::Quaternion localRotation) {
    MakeChildOf(child, parent);
    child.get().SetLocalRotation(localRotation);
}

void MakeChildOf(TransformArg child, TransformArg parent, engine::Vector3 localPosition,
                 engine::Quaternion localRotation) {
    MakeChildOf(child, parent, localPosition);
    child.get().SetLocalRotation(localRotation);
}

// The result is a separate list, so a caller can reparent or remove children while walking it
// without upsetting the loop.
std::vector<engine::Transform*> GetChildren(TransformArg parent) {
    const engine::Transform& t = parent.get();
    std::vector<engine::Transform*> children;
    children.reserve(static_cast<size_t>(t.childCount()));
    for (int i = 0; i < t.childCount(); ++i) children.push_back(t.GetChild(i));
    return children;
}

std::vector<engine::GameObject*> GetChildObjects(TransformArg parent) {
    std::vector<engine::GameObject*> objects;
    for (engine::Transform* child : GetChildren(parent)) objects.push_back(&child->gameObject());
    return objects;
}

engine::Transform* GetChild(TransformArg parent, std::string_view name) {
    const engine::Transform& t = parent.get();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* child = t.GetChild(i);
        // With duplicate names the lowest index wins.
        if (child->gameObject().name == name) return child;
    }
    return nullptr;
}

engine::GameObject* GetChildObject(TransformArg parent, std::string_view name) {
    engine::Transform* child = GetChild(parent, name);
    return child != nullptr ? &child->gameObject() : nullptr;
}

void Copy(engine::Transform& t, const engine::Transform& other) {
    // Saved first, since the next call overwrites the parent that has to be restored at the end.
    engine::Transform* ownParent = t.parent();
    t.SetParent(other.parent());
    t.SetPosition(other.position());
    // Local rotation and scale can be taken over unchanged only because t now shares other's
    // parent.
    t.SetLocalRotation(other.localRotation());
    t.SetLocalScale(other.localScale());
    t.SetParent(ownParent);
}

}  // namespace support
