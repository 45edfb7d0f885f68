#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// Builds a scene's objects: called with the new scene active, so GameObject::Create puts objects in it.
using SceneBuilder = std::function<void()>;

// Scenes are registered by name and build index and loaded at the end of the frame in which the load is
// asked for (or at the end of the next frame when asked between frames). Loading destroys every object of
// the active scene, ending their routines silently, except objects kept with DontDestroyOnLoad.
class SceneManager {
public:
    // A second registration of a name or index replaces the first (with a warning).
    static void RegisterScene(std::string name, int buildIndex, SceneBuilder build);
    // False (and an error in the log) for an unknown scene. The last request in a frame wins.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Valid until the next scene load replaces it.
    static Scene& GetActiveScene();
    static bool HasScene(std::string_view name);
    static bool HasScene(int buildIndex);
    // The name registered for a build index, or "" when none is.
    static std::string SceneNameForIndex(int buildIndex);
    // One more than the highest registered build index.
    static int sceneCountInBuildSettings();
    static bool IsLoadPending();
    // Invoked with the new active scene after its builder has run: its objects have had Awake and
    // OnEnable, none has had Start. Objects kept across scene changes listen here, owned by themselves:
    // `SceneManager::sceneLoaded().AddListener(this, [this](Scene& s) { ... })`.
    static Event<Scene&>& sceneLoaded();
};

}  // namespace engine
