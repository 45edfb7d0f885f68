#include "engine/core/GameObject.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
bool Visible(const GameObject& object) {
    return object.activeInHierarchy() && !object.IsDestroyQueued();
}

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

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->name = name;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // The transform goes last so the other components' destructors still see the tree.
    while (!components_.empty()) {
        std::unique_ptr<Component> component = std::move(components_.back());
        components_.pop_back();
    }
}

GameObject* GameObject::Create(std::string objectName) {
    Runtime& runtime = Runtime::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(objectName)));
    GameObject* raw = object.get();
    // While a template instance is being made inactive, its new roots go under the inactive holder.
    if (GameObject* holder = runtime.CreationParent()) {
        raw->transform_->parent_ = holder->transform_;
        holder->transform_->children_.push_back(std::move(object));
        return raw;
    }
    Scene& scene = runtime.activeScene();
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
    runtime.PropagateActive(*raw, true);
    return raw;
}

Scene& GameObject::scene() const {
    return *transform_->root().gameObject().scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->phases_ = phases;
    raw->name = name;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !destroying_) {
        Runtime& runtime = Runtime::Current();
        Ref<Component> alive(raw);
        raw->awoken_ = true;
        raw->Awake();
        if (alive) runtime.RefreshComponent(*raw);
    }
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement, std::uint8_t phases) {
    Transform* old = transform_;
    if (Runtime* runtime = Runtime::TryCurrent(); runtime != nullptr && old->active_)
        runtime->RemoveFromPhases(*old);
    replacement->phases_ = phases;
    replacement->gameObject_ = this;
    replacement->name = name;
    replacement->parent_ = old->parent_;
    replacement->children_ = std::move(old->children_);
    replacement->localPosition_ = old->localPosition_;
    replacement->localRotation_ = old->localRotation_;
    replacement->localScale_ = old->localScale_;
    for (auto& child : replacement->children_) child->transform_->parent_ = replacement.get();
    Transform* raw = replacement.get();
    components_[0] = std::move(replacement);
    transform_ = raw;
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        Runtime::Current().RefreshComponent(*raw);
    }
}

Component* GameObject::FindComponent(ComponentMatch match) const {
    for (const auto& component : components_) {
        if (match(component.get())) return component.get();
    }
    return nullptr;
}

void GameObject::FindComponents(ComponentMatch match, std::vector<Component*>& out) const {
    for (const auto& component : components_) {
        if (match(component.get())) out.push_back(component.get());
    }
}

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

Component* GameObject::FindComponentInParent(ComponentMatch match) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        if (Component* found = t->gameObject().FindComponent(match)) return found;
    }
    return nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    const Transform* parent = transform_->parent();
    Runtime::Current().PropagateActive(*this, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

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
        return false;
    });
    return found;
}

void Destroy(GameObject* object) {
    if (object == nullptr || object->destroyQueued_ || object->destroying_) return;
    Runtime::Current().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component == nullptr || component->destroyQueued_ || component->destroyed_) return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("Destroy: the Transform of '" + component->name +
                   "' cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    Runtime::Current().QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->destroying_) return;
    Runtime& runtime = Runtime::Current();
    WUMPETS_ASSERT(!runtime.InWalkedSubtree(*object));
    runtime.DestroyObjectNow(*object);
    runtime.routines().Collect();
}

void DestroyImmediate(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("DestroyImmediate: the Transform of '" + component->name +
                   "' cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    Runtime& runtime = Runtime::Current();
    WUMPETS_ASSERT(!runtime.InWalkedSubtree(component->gameObject()));
    runtime.DestroyComponentNow(*component);
    runtime.routines().Collect();
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    if (object->transform().parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad: '" + object->name + "' is not a root object; nothing changed");
        return;
    }
    Runtime& runtime = Runtime::Current();
    Scene& kept = runtime.persistentScene();
    Scene& from = object->scene();
    if (&from == &kept) return;
    for (auto it = from.roots_.begin(); it != from.roots_.end(); ++it) {
        if (it->get() != object) continue;
        std::unique_ptr<GameObject> holder = std::move(*it);
        from.roots_.erase(it);
        kept.roots_.push_back(std::move(holder));
        object->scene_ = &kept;
        return;
    }
}

}  // namespace engine
