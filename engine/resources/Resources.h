#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// Makes one instance of an object template in the active scene and returns its root.
using TemplateFactory = std::function<GameObject*()>;

// A registered object template, loadable like any asset: keep the shared_ptr in a setting and Instantiate it.
struct ObjectTemplate {
    std::string path;
    TemplateFactory factory;
};

// Every instantiation answers nullptr (and logs) when the template has no factory or the factory fails.
GameObject* Instantiate(const ObjectTemplate& source);
GameObject* Instantiate(const ObjectTemplate& source, Vector3 position, Quaternion rotation);
// Under parent; worldPositionStays false keeps the template's local placement relative to the parent.
GameObject* Instantiate(const ObjectTemplate& source, Transform* parent, bool worldPositionStays = false);

// Asked when nothing of its type is registered at a path: `askedPath` is the path as the caller wrote it
// (before normalizing, so a loader can refuse what would leave its folder); `required` is false for TryLoad
// and Exists, which want neither a stand-in asset nor a log line. It registers what it wants kept.
using AssetLoader = std::function<std::shared_ptr<void>(std::string_view askedPath, bool required)>;
// The normalized paths under a folder ("" is everything) that the loader of the same type can answer.
using AssetLister = std::function<std::vector<std::string>(std::string_view folder)>;

// The registry of assets by resource path ("GroundTextures/BasicGround", "MapFiles/map1"): textures,
// sprites, text assets, level records, object templates. Paths are case-sensitive, written with '/', and
// have no extension; one path can hold one asset of each type. Assets are held by shared_ptr and handed
// out shared. Every runtime starts and ends with no assets, templates or loaders. Main thread only.
class Resources {
public:
    // Adds or replaces the asset of type T at path.
    template <class T>
    static void Register(std::string path, std::shared_ptr<T> asset) {
        RegisterErased(std::move(path), typeid(T), std::shared_ptr<void>(std::move(asset)));
    }
    // The asset of type T at path, or nullptr with a warning in the log.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T), true));
    }
    // Like Load but silent when there is nothing: for optional assets.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T), false));
    }
    template <class T>
    static bool Exists(std::string_view path) {
        return LoadErased(path, typeid(T), false) != nullptr;
    }
    // Every asset of type T in the folder and its subfolders ("" is everything), ordered by path (byte
    // order).
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (auto& entry : LoadAllErased(folder, typeid(T)))
            assets.push_back(std::static_pointer_cast<T>(entry.second));
        return assets;
    }
    // The paths LoadAll<T>(folder) would answer, in the same order.
    template <class T>
    static std::vector<std::string> PathsIn(std::string_view folder) {
        std::vector<std::string> paths;
        for (auto& entry : LoadAllErased(folder, typeid(T))) paths.push_back(std::move(entry.first));
        return paths;
    }
    template <class T>
    static void Unregister(std::string_view path) {
        UnregisterErased(path, typeid(T));
    }
    // Unregisters the asset of type T at path when the registry holds the only reference to it; true when
    // it went (or was not there).
    template <class T>
    static bool ReleaseIfUnused(std::string_view path) {
        return ReleaseIfUnusedErased(path, typeid(T));
    }

    // Sets (or with empty functions, removes) the loader asked on a miss for type T; LoadAll and PathsIn
    // load what the lister names first. Registered assets always win over the loader.
    template <class T>
    static void SetLoader(AssetLoader loader, AssetLister lister = {}) {
        SetLoaderErased(typeid(T), std::move(loader), std::move(lister));
    }
    // Removes every loader; UnloadAll keeps them, so a cleared registry fills again on demand.
    static void ClearLoaders();

    static void RegisterTemplate(std::string path, TemplateFactory factory);
    // The template registered at path, or nullptr with a warning.
    static std::shared_ptr<ObjectTemplate> LoadTemplate(std::string_view path);
    // Runs the template at path; nullptr with an error in the log when there is none.
    static GameObject* Instantiate(std::string_view path);
    static GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation);
    static GameObject* Instantiate(std::string_view path, Transform* parent, bool worldPositionStays = false);

    // Forgets every asset and template (tests, shutdown).
    static void UnloadAll();
    static std::size_t count();
    // "a//b/" and "\\a\\b" both become "a/b".
    static std::string NormalizePath(std::string_view path);

private:
    static void RegisterErased(std::string path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type, bool warnIfMissing);
    static std::vector<std::pair<std::string, std::shared_ptr<void>>> LoadAllErased(std::string_view folder,
                                                                                    std::type_index type);
    static void UnregisterErased(std::string_view path, std::type_index type);
    static bool ReleaseIfUnusedErased(std::string_view path, std::type_index type);
    static void SetLoaderErased(std::type_index type, AssetLoader loader, AssetLister lister);
};

}  // namespace engine
