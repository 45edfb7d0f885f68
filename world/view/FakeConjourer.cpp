#include "world/view/FakeConjourer.h"

#include "engine/core/Log.h"
#include "world/view/ILevelGrid.h"

namespace Assets::Scripts::GameWorld {

using namespace WumpetCommon;
using namespace WumpetCommon::ThingTypes;

IGameWorldThing<RockState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<RockState>&) {
    return nullptr;
}

IGameWorldThing<WumpetState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<WumpetState>&) {
    return nullptr;
}

IGameWorldThing<TheLostState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<TheLostState>& theLost) {
    theLostList.push_back(&theLost);
    return nullptr;
}

IGameWorldThing<GroundState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<GroundState>& ground) {
    world::ILevelGrid* grid = Grid();
    return grid != nullptr ? grid->LinkGroundCounterpart(ground) : nullptr;
}

bool FakeConjourer::CheckAllTheLostFound() const {
    bool allFound = true;
    for (const auto* soul : theLostList)
        if (soul->Status().State != TheLostStates::Found) allFound = false;
    return allFound;
}

world::ILevelGrid* FakeConjourer::Grid() const {
    if (engine::Component* set = gameManager.get()) return dynamic_cast<world::ILevelGrid*>(set);
    engine::GameObject* found = engine::GameObject::Find("GameManager");
    return found != nullptr ? found->GetComponent<world::ILevelGrid>() : nullptr;
}

}  // namespace Assets::Scripts::GameWorld
