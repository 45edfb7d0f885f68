/*
 * Implements game objects as owners of their components, along with the look-ups over components,
 * hierarchy and loaded scenes. Attaching, activating and destroying are handed to RuntimeImpl,
 * while the searches are done here. Component searches end in IsKind; searches by name or tag go
 * through the active scene and then the persistent one, and leave out inactive objects and those
 * queued for destruction.
 */
#include "engine/core/GameObject.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
// Whether a component is of the kind a look-up wants. dynamic_cast compares type names as strings here,
// and a frame asks the same few questions of the same kinds of component thousands of times, so recent
// answers are kept by the component's own type, in a small table per thread.
bool IsKind(bool (*match)(const Component*), const Component* component) {
    struct Answer {
        const std::type_info* type = nullptr;
        bool (*match)(const Component*) = nullptr;
        bool is = false;
    };
    thread_local std::array<Answer, 512> answers;
    const std::type_info* type = &typeid(*component);
    const auto key = reinterpret_cast<std::uintptr_t>(type) ^ (reinterpret_cast<std::uintptr_t>(match) >> 4);
    // Two pairs of type and match may share a slot, so both are compared in full below; a clash
    // merely overwrites the older answer.
    Answer& answer = answers[(key ^ (key >> 9)) % answers.size()];
    // The stored answer is reused for other components of the same type, so match must depend on
    // nothing but the dynamic type.
    if (answer.type != type || answer.match != match) answer = {type, match, match(component)};
    return answer.is;
}

// A queued object can still be in the tree until the flush, so checking activity alone would let
// it be found.
bool Visible(const GameObject& object) {
    return object.activeInHierarchy() && !object.IsDestroyQueued();
}

// Parents come before their children. True means visit asked to stop, and each level passes it up
// at once; an inactive object ends its own branch without stopping the rest.
template <class Fn>
bool VisitDepthFirst(GameObject& object, Fn& visit) {
    if (!object.activeInHierarchy()) return false;
    if (visit(object)) return true;
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (VisitDepthFirst(t.GetChild(i)->gameObject(), visit)) return true;
    }
    return false;
}

// Visits active objects of the active scene, then of the kept scene, until visit answers true.
template <class Fn>
void VisitLoaded(Fn&& visit) {
    Runtime& runtime = Runtime::Current();
    for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (VisitDepthFirst(*root, visit)) return;
        }
    }
}
}  // namespace

// The Transform is adopted before any other component, which the destructor relies on to free it
// last.
GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {
    detail::RuntimeImpl::AdoptFirstTransform(*this, std::make_unique<Transform>());
}

GameObject::~GameObject() {
    // The transform goes last so the other components' destructors still see the tree.
    while (!components_.empty()) {
        // Moved out and popped first, so the list no longer holds the component while its
        // destructor runs at the end of the loop body.
        std::unique_ptr<Component> component = std::move(components_.back());
        components_.pop_back();
    }
}

GameObject* GameObject::Create(std::string objectName) {
    return detail::RuntimeImpl::Current().CreateObject(std::move(objectName));
}

// The scene is read from the root, so a child follows its root whatever its own scene_ holds.
Scene& GameObject::scene() const {
    return *transform_->root().gameObject().scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
    detail::RuntimeImpl::Current().Attach(*this, std::move(component), phases);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement, std::uint8_t phases) {
    detail::RuntimeImpl::Current().ReplaceTransform(*this, std::move(replacement), phases);
}

Component* GameObject::FindComponent(ComponentMatch match) const {
    for (const auto& component : components_) {
        if (IsKind(match, component.get())) return component.get();
    }
    return nullptr;
}

void GameObject::FindComponents(ComponentMatch match, std::vector<Component*>& out) const {
    for (const auto& component : components_) {
        if (IsKind(match, component.get())) out.push_back(component.get());
    }
}

// Each child's whole subtree is searched before the next child, so a deep match under the first
// child wins over a shallow one under the second.
Component* GameObject::FindComponentInChildren(ComponentMatch match, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* own = FindComponent(match)) return own;
    for (const auto& child : transform_->children_) {
        if (Component* found = child->FindComponentInChildren(match, includeInactive)) return found;
    }
    return nullptr;
}

void GameObject::FindComponentsInChildren(ComponentMatch match, bool includeInactive,
                                          std::vector<Component*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    FindComponents(match, out);
    for (const auto& child : transform_->children_)
        child->FindComponentsInChildren(match, includeInactive, out);
}

// Starts at the object itself and, unlike the search through children, ignores whether objects are
// active.
Component* GameObject::FindComponentInParent(ComponentMatch match) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        if (Component* found = t->gameObject().FindComponent(match)) return found;
    }
    return nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // activeSelf_ is this object's own setting only, so the parent's state is passed along with
    // it. A root counts as having an active parent.
    const Transform* parent = transform_->parent();
    detail::RuntimeImpl::Current().PropagateActive(
        *this, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

// A name without a slash is sought at any depth; with one, the first part names a root and the
// rest goes to Transform::Find. "/A/B" becomes root "A" and rest "B", while "/A" is the same as
// "A" and isn't limited to roots.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    GameObject* found = nullptr;
    if (slash == std::string_view::npos) {
        VisitLoaded([&](GameObject& object) {
            if (object.name != nameOrPath || !Visible(object)) return false;
            found = &object;
            return true;
        });
        return found;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    Runtime& runtime = Runtime::Current();
    for (Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name != rootName || !Visible(*root)) continue;
            Transform* t = root->transform().Find(rest);
            // Several roots may share the name, so a root without a visible match doesn't end the
            // search.
            if (t != nullptr && Visible(t->gameObject())) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tagName) {
    GameObject* found = nullptr;
    VisitLoaded([&](GameObject& object) {
        if (object.tag != tagName || !Visible(object)) return false;
        found = &object;
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tagName) {
    std::vector<GameObject*> found;
    VisitLoaded([&](GameObject& object) {
        if (object.tag == tagName && Visible(object)) found.push_back(&object);
        // Answering false keeps the walk going, so all matches are gathered, those of the active
        // scene first.
        return false;
    });
    return found;
}

void Destroy(GameObject* object) {
    detail::RuntimeImpl::Current().RequestDestroy(object);
}

void Destroy(Component* component) {
    detail::RuntimeImpl::Current().RequestDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    detail::RuntimeImpl::Current().DestroyImmediately(object);
}

void DestroyImmediate(Component* component) {
    detail::RuntimeImpl::Current().DestroyImmediately(component);
}

void DontDestroyOnLoad(GameObject* object) {
    // The pointer is dereferenced for this call, so null is filtered out here and does nothing.
    if (object != nullptr) detail::RuntimeImpl::Current().KeepAcrossLoads(*object);
}

}  // namespace engine
