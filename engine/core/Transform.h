#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Every GameObject has exactly one. It holds the local position, rotation and scale relative to the parent
// and owns the child objects; world values are derived from the parent chain on each call.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value) { localPosition_ = value; }
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value) { localRotation_ = value.normalized(); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value) { localScale_ = value; }
    // The world scale as far as a vector can say it (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Directions ignore scale; vectors do not.
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns forward toward the point, keeping up as close to worldUp as it can.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up);

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves this object under parent (nullptr: a root of its scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are. Reparenting under one of its
    // own descendants is refused with an error in the log. Trips an assertion when done while the engine
    // walks a part of the tree this change touches (activation, destroy flush, notifications).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Asserts that the index is in range.
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'; nullptr when there is none.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True for this transform itself and for every descendant of other.
    bool IsChildOf(const Transform& other) const;
    // Every child becomes a root of the scene, keeping its world position.
    void DetachChildren();

private:
    friend class GameObject;
    friend class detail::RuntimeImpl;

    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
