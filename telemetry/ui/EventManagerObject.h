#pragma once

namespace engine {
class GameObject;
namespace os {
struct DeploymentSettings;
}
}  // namespace engine

namespace telemetry {

// Registers the library's settings (with the deployment's endpoint, key and game id), its version text and
// the on-screen log's templates, then makes the "GameEventManager" object that survives scene changes.
// Call it from the start scene's builder; a second call (the scene loaded again) makes a copy that destroys
// itself, so the first manager keeps running. Answers the new object.
engine::GameObject* CreateEventManagerObject(const engine::os::DeploymentSettings& deployment);

}  // namespace telemetry
