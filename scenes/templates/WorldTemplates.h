#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts::GameWorld {
class FakeConjourer;
}

namespace scenes::templates {

// Resource paths of the world view's object templates.
inline constexpr const char* kHappyWumpet = "Templates/Wumpet";
inline constexpr const char* kSadWumpet = "Templates/SadWumpet";
inline constexpr const char* kRock = "Templates/Rock";
inline constexpr const char* kTheLost = "Templates/TheLost";
inline constexpr const char* kWaterSplash = "Templates/Effects/WaterSplash";
inline constexpr const char* kDustCloud = "Templates/Effects/DustCloud";
inline constexpr const char* kFireDropPoof = "Templates/Effects/FireDropPoof";
inline constexpr const char* kSoftPuff = "Templates/Effects/SoftPuff";
inline constexpr const char* kAscendCloud = "Templates/Effects/AscendCloud";
inline constexpr const char* kAscendBeam = "Templates/Effects/AscendBeam";
inline constexpr const char* kRunStart = "Templates/Effects/RunStart";

// Registers the Wumpets, rock, lost soul and effect templates with Resources.
void RegisterWorldTemplates();

// The scene object "Conjurer" with a FakeConjourer whose templates are the ones above; it finds the level
// controller on "GameManager" when asked.
Assets::Scripts::GameWorld::FakeConjourer* BuildConjurer(engine::Transform* parent = nullptr);

}  // namespace scenes::templates
