/*
 * Builds objects in a scene, either directly or staged under an inactive holder so that nothing
 * wakes before it is placed. The constructor opens the holder as the creation parent while the
 * maker runs; Activate then places the result, moves it out and destroys the holder. Stagings can
 * nest, because the runtime keeps open holders on a stack.
 */
#include "engine/core/SceneBuilding.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

GameObject* CreateChild(Transform* parent, std::string name, Vector3 localPosition) {
    GameObject* object = GameObject::Create(std::move(name));
    if (parent != nullptr) object->transform().SetParent(parent, false);
    object->transform().SetLocalPosition(localPosition);
    return object;
}

InactiveInstance::InactiveInstance(const std::function<GameObject*()>& make) {
    detail::RuntimeImpl& runtime = detail::RuntimeImpl::Current();
    GameObject* holder = GameObject::Create("(inactive instance)");
    holder->SetActive(false);
    holder_ = holder->ref();
    runtime.creationParents.push_back(holder_);
    // Pops the holder even when make throws, so later objects don't land under it.
    struct PopOnExit {
        detail::RuntimeImpl& runtime;
        ~PopOnExit() { runtime.creationParents.pop_back(); }
    } pop{runtime};
    if (make) object_ = make();
}

InactiveInstance::~InactiveInstance() {
    if (!activated_ && detail::RuntimeImpl::TryCurrent() != nullptr) Activate();
}

InactiveInstance& InactiveInstance::Place(const Placement& placement) {
    placement_ = placement;
    placed_ = true;
    return *this;
}

GameObject* InactiveInstance::Activate() {
    if (activated_) return object_.get();
    // Set before the move below, which runs Awake and OnEnable, so a call to Activate from there
    // returns at once.
    activated_ = true;
    detail::RuntimeImpl& runtime = detail::RuntimeImpl::Current();
    GameObject* holder = holder_.get();
    if (holder == nullptr) return object_.get();

    // A null parent means a new root, which inside an outer instance being made is that one's holder.
    Transform* parent = placement_.parent;
    Transform* rootPlace = nullptr;
    // This instance's own holder left the stack when the constructor ended, so what is found here
    // belongs to an enclosing staging.
    if (GameObject* outer = runtime.CreationParent(); outer != nullptr && outer != holder)
        rootPlace = &outer->transform();
    if (parent == nullptr) parent = rootPlace;

    if (GameObject* object = object_.get()) {
        Transform& t = object->transform();
        if (placed_) t.SetLocalPosition(placement_.localPosition);
        if (placement_.localRotation) t.SetLocalRotation(*placement_.localRotation);
        if (placement_.localScale) t.SetLocalScale(*placement_.localScale);
        // The holder sits at the origin, so the local values are the ones kept under the new parent.
        if (t.parent() == &holder->transform()) t.SetParent(parent, false);
    }
    // Each SetParent takes child 0 out of the holder, so the loop ends once it is empty. This must
    // come before the holder is destroyed, or the leftover objects would go with it.
    Transform& held = holder->transform();
    while (held.childCount() > 0) held.GetChild(0)->SetParent(rootPlace, true);
    runtime.DestroyObjectNow(*holder);
    return object_.get();
}

GameObject* Spawn(const std::function<GameObject*()>& make, const Placement& placement) {
    InactiveInstance instance(make);
    instance.Place(placement);
    return instance.Activate();
}

}  // namespace engine
