/*
 * Keeps assets in one map from normalized path to the assets held there, each tagged with its
 * type, and loaders in a second map keyed by type. A load looks in the registry first and asks the
 * type's loader only on a miss; whatever the loader registers is found directly next time. Loading
 * a folder first lets the lister and loader fill the registry, then reads the matching range of
 * paths. Object templates are stored like other assets and run through their factory to make
 * instances. A reset hook empties both maps.
 */
#include "engine/resources/Resources.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace engine {

namespace {
struct Entry {
    std::type_index type;
    std::shared_ptr<void> asset;
};

// Ordered by path so LoadAll reads a folder as a contiguous, sorted range.
std::map<std::string, std::vector<Entry>, std::less<>>& Registry() {
    // A function-local static is built on first use, so code that registers during static
    // initialization finds a live map whatever the order of the source files.
    static std::map<std::string, std::vector<Entry>, std::less<>> registry;
    return registry;
}

struct Loader {
    AssetLoader load;
    AssetLister list;
};

std::map<std::type_index, Loader>& Loaders() {
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}

// Assets, templates and loaders belong to the runtime that registered them.
void Forget() {
    // Moved out first: an asset's destructor may still ask the registry.
    auto registry = std::move(Registry());
    // A moved-from map is valid but its contents are unspecified, so the clear makes it surely
    // empty. Both maps are emptied before the locals are destroyed, so an asset's destructor that
    // asks for something finds neither assets nor loaders.
    Registry().clear();
    auto loaders = std::move(Loaders());
    Loaders().clear();
}
// Exists for its initializer, which adds the hook during static initialization.
[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&Forget);

// A copy, so a loader may change the loaders (or load other types) while it runs.
Loader LoaderFor(std::type_index type) {
    auto it = Loaders().find(type);
    // A type without a loader gets empty functions, which callers test before calling.
    return it != Loaders().end() ? it->second : Loader{};
}

GameObject* RunFactory(const ObjectTemplate& source) {
    if (!source.factory) {
        Log::Error("Resources: object template '" + source.path + "' has no factory");
        return nullptr;
    }
    GameObject* made = source.factory();
    if (made == nullptr) Log::Error("Resources: object template '" + source.path + "' made nothing");
    return made;
}
}  // namespace

GameObject* Instantiate(const ObjectTemplate& source) {
    return RunFactory(source);
}

GameObject* Instantiate(const ObjectTemplate& source, Vector3 position, Quaternion rotation) {
    GameObject* made = RunFactory(source);
    if (made != nullptr) made->transform().SetPositionAndRotation(position, rotation);
    return made;
}

GameObject* Instantiate(const ObjectTemplate& source, Transform* parent, bool worldPositionStays) {
    GameObject* made = RunFactory(source);
    // A null parent leaves the instance where its factory put it.
    if (made != nullptr && parent != nullptr) made->transform().SetParent(parent, worldPositionStays);
    return made;
}

std::string Resources::NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        // Skips a slash at the start or after another slash, so at most one can be left at the end
        // for the step below. "/" alone becomes "", while "." and ".." parts pass through
        // unchanged.
        if (c == '/' && (out.empty() || out.back() == '/')) continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

void Resources::RegisterErased(std::string path, std::type_index type, std::shared_ptr<void> asset) {
    std::vector<Entry>& entries = Registry()[NormalizePath(path)];
    for (Entry& entry : entries) {
        // One asset per type at a path: the same type is replaced in place, another type is added
        // beside it.
        if (entry.type == type) {
            entry.asset = std::move(asset);
            return;
        }
    }
    entries.push_back({type, std::move(asset)});
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type, bool warnIfMissing) {
    const std::string key = NormalizePath(path);
    auto it = Registry().find(key);
    if (it != Registry().end()) {
        for (const Entry& entry : it->second) {
            if (entry.type == type) return entry.asset;
        }
    }
    if (const Loader loader = LoaderFor(type); loader.load) {
        // The loader gets the path as asked, not the key. Its result is not stored here, so a
        // loader that registers nothing is asked again on each load. Null falls through to the
        // warning.
        if (std::shared_ptr<void> loaded = loader.load(path, warnIfMissing)) return loaded;
    }
    if (warnIfMissing) Log::Warning("Resources: nothing of the asked type at '" + key + "'");
    return nullptr;
}

std::vector<std::pair<std::string, std::shared_ptr<void>>> Resources::LoadAllErased(std::string_view folder,
                                                                                    std::type_index type) {
    std::vector<std::pair<std::string, std::shared_ptr<void>>> found;
    if (const Loader loader = LoaderFor(type); loader.load && loader.list) {
        // The results are dropped because the scan below picks up what the loader registered.
        // Passing false keeps a listed path that fails to load from logging here.
        for (const std::string& path : loader.list(folder)) LoadErased(path, type, false);
    }
    std::string prefix = NormalizePath(folder);
    // The slash keeps "Map" from matching "MapFiles/map1", and also leaves out an asset registered
    // at exactly the folder's path. An empty prefix starts at the first key and matches every
    // path.
    if (!prefix.empty()) prefix.push_back('/');
    auto& registry = Registry();
    for (auto it = registry.lower_bound(prefix); it != registry.end(); ++it) {
        // Paths sharing a prefix are neighbours in the ordered map, so the first mismatch ends the
        // folder.
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        for (const Entry& entry : it->second) {
            if (entry.type == type) found.emplace_back(it->first, entry.asset);
        }
    }
    return found;
}

void Resources::UnregisterErased(std::string_view path, std::type_index type) {
    auto it = Registry().find(NormalizePath(path));
    if (it == Registry().end()) return;
    std::erase_if(it->second, [type](const Entry& entry) { return entry.type == type; });
    // Drops the path along with its last asset, so no empty lists stay in the map.
    if (it->second.empty()) Registry().erase(it);
}

bool Resources::ReleaseIfUnusedErased(std::string_view path, std::type_index type) {
    auto it = Registry().find(NormalizePath(path));
    if (it == Registry().end()) return true;
    for (const Entry& entry : it->second) {
        // A count of 1 is the registry's own reference, since loads hand out pointers that share
        // the count. Assets of other types at the same path do not matter.
        if (entry.type == type && entry.asset.use_count() > 1) return false;
    }
    UnregisterErased(path, type);
    return true;
}

void Resources::SetLoaderErased(std::type_index type, AssetLoader loader, AssetLister lister) {
    if (!loader && !lister) {
        Loaders().erase(type);
        return;
    }
    // Replaces both functions together; a lister given without a loader is never called, since
    // both kinds of load require the loader first.
    Loaders()[type] = Loader{std::move(loader), std::move(lister)};
}

void Resources::ClearLoaders() {
    Loaders().clear();
}

void Resources::RegisterTemplate(std::string path, TemplateFactory factory) {
    std::string key = NormalizePath(path);
    // The template carries its normalized path for use in error messages. Registering normalizes
    // the key again, which changes nothing.
    auto source = std::make_shared<ObjectTemplate>(ObjectTemplate{key, std::move(factory)});
    Register<ObjectTemplate>(std::move(key), std::move(source));
}

std::shared_ptr<ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    return Load<ObjectTemplate>(path);
}

GameObject* Resources::Instantiate(std::string_view path) {
    // TryLoad keeps a miss to the single error below instead of a warning as well. The shared
    // pointer keeps the template alive while its factory runs, even if the factory unregisters it.
    auto source = TryLoad<ObjectTemplate>(path);
    if (!source) {
        Log::Error("Resources: no object template at '" + NormalizePath(path) + "'");
        return nullptr;
    }
    // Qualified because the member functions of the same name hide the free ones here.
    return engine::Instantiate(*source);
}

GameObject* Resources::Instantiate(std::string_view path, Vector3 position, Quaternion rotation) {
    GameObject* made = Instantiate(path);
    if (made != nullptr) made->transform().SetPositionAndRotation(position, rotation);
    return made;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent, bool worldPositionStays) {
    GameObject* made = Instantiate(path);
    if (made != nullptr && parent != nullptr) made->transform().SetParent(parent, worldPositionStays);
    return made;
}

void Resources::UnloadAll() {
    Registry().clear();
}

std::size_t Resources::count() {
    std::size_t total = 0;
    // Counts assets rather than paths: a texture and a sprite at one path add 2.
    for (const auto& [path, entries] : Registry()) total += entries.size();
    return total;
}

}  // namespace engine
