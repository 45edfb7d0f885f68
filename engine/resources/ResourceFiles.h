#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Resources.h"

namespace engine {

// Reads one file into an asset; `path` is the resource path it answers for. Answers nullptr after logging
// when the bytes are unusable.
template <class T>
using ResourceFileReader =
    std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path)>;

// The game's resources as files under one root folder: a resource path "a/b" is the file "<root>/a/b" plus
// an extension its type knows, and a frame set "a/b" is the folder "<root>/a/b/". Installing puts loaders
// into Resources, so Resources::Load and LoadAll read a file the first time it is asked for and share the
// asset after that. Out of the box: Texture2D (.png), Sprite (.png, pivot from "index.txt") and TextAsset
// (.json, then .txt). A path that is absolute or has a "." or ".." part is refused with a log line: resource
// paths stay inside the root. Main thread only.
class ResourceFiles {
public:
    // Sprites made from files get this size in the world.
    static constexpr float kPixelsPerUnit = 100.0f;

    // Points the loaders at root (replacing an earlier root and forgetting its cached assets and index).
    // A root that is not a folder is logged once; every picture then shows the placeholder.
    static void Install(std::filesystem::path root);
    // Removes every loader installed through this class, unregisters what they loaded and forgets the root.
    static void Uninstall();
    // Lets go of every asset read from a file that nothing outside the registry holds any more (a sprite
    // first, then the texture it held), so a scene change frees what the last scene alone showed; asked
    // again, it is read again. Answers how many went.
    static std::size_t ReleaseUnused();
    static bool installed();
    static const std::filesystem::path& root();

    // Adds a loader for T over the files with these extensions (tried in order) at or below `scope`
    // ("" is the whole root; "MapFiles" answers only "MapFiles/..."). Takes effect on Install and stays
    // across later Installs; call it before or after Install.
    template <class T>
    static void AddFileType(std::string scope, std::vector<std::string> extensions,
                            ResourceFileReader<T> read) {
        AddFileTypeErased(
            typeid(T), std::move(scope), std::move(extensions),
            [read = std::move(read)](const std::filesystem::path& file, const std::string& path) {
                return std::shared_ptr<void>(read(file, path));
            },
            Bind<T>());
    }

    // True when a file is there for the path but its reader refused it (and said why in the log), so a
    // caller can tell an unusable file from a missing one.
    template <class T>
    static bool Refused(std::string_view path) {
        return RefusedErased(typeid(T), path);
    }

    // The file for a resource path and extension, or nothing when the path is refused. Never touches disk.
    static std::optional<std::filesystem::path> FileFor(std::string_view path, std::string_view extension);
    // True when the path may name a resource: not empty, relative, and without "." or ".." parts.
    static bool IsSafePath(std::string_view path);

    // The pivot index.txt gives a picture or a frame of a set, turned to the sprite's bottom-left origin;
    // nothing when the index does not list it.
    static std::optional<Vector2> SpritePivot(std::string_view path);
    // True for a frame of a set the picture index lists ("Wumpets/Happy/Idle/03").
    static bool InFrameSet(std::string_view path);
    // True for a frame of a set packed into an atlas ("atlases.txt" lists it and its atlas is there): its
    // sprite draws a region of the set's atlas, and the frame's own picture is never read.
    static bool InAtlas(std::string_view path);

    // Where the resources are: the first that is set and names a folder of `fromCommandLine`,
    // `fromEnvironment`, the installed "../share/wumpets/Resources" from the executable's folder, `builtIn`,
    // then "assets/Resources" and "../../assets/Resources" from the executable's folder; else `builtIn` as it
    // stands. A set command-line folder is taken even when missing (the caller reports it); a missing
    // environment folder is logged.
    static std::filesystem::path ChooseRoot(const std::string& fromCommandLine,
                                            const std::string& fromEnvironment, const std::string& builtIn);

    // How the loaders reach the typed registry.
    struct Binding {
        std::function<void(const std::string& path, std::shared_ptr<void> asset)> keep;
        std::function<void(AssetLoader loader, AssetLister lister)> setLoader;
        std::function<void(const std::string& path)> forget;
        std::function<bool(const std::string& path)> releaseIfUnused;
    };
    template <class T>
    static Binding Bind() {
        return {[](const std::string& path, std::shared_ptr<void> asset) {
                    Resources::Register<T>(path, std::static_pointer_cast<T>(std::move(asset)));
                },
                [](AssetLoader loader, AssetLister lister) {
                    Resources::SetLoader<T>(std::move(loader), std::move(lister));
                },
                [](const std::string& path) { Resources::Unregister<T>(path); },
                [](const std::string& path) { return Resources::ReleaseIfUnused<T>(path); }};
    }

private:
    using ErasedReader =
        std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& path)>;
    static bool RefusedErased(std::type_index type, std::string_view path);
    static void AddFileTypeErased(std::type_index type, std::string scope,
                                  std::vector<std::string> extensions, ErasedReader read, Binding binding);
};

}  // namespace engine
