#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefHolder.h"
#include "engine/resources/Resources.h"
#include "puzzle/types/WorldInterfaces.h"

namespace world {
class ILevelGrid;
}

namespace Assets::Scripts::GameWorld {

class TheLost;
class Wumpet;

// The world-view factory, a component on the level scene's object named "Conjurer". It makes a Wumpet, a
// rock or a lost soul from its templates for every logical thing the simulation builds, links the two and
// hands back a handle on the view; a ground cell gets the tile the level generator already made. The views
// are scene objects, owned by the scene; the answered handles live as long as this component and skip a
// view that is gone.
class FakeConjourer : public engine::Component, public WumpetCommon::IGameWorldConjuror {
public:
    using RockState = WumpetCommon::ThingTypes::RockState;
    using WumpetState = WumpetCommon::ThingTypes::WumpetState;
    using TheLostState = WumpetCommon::ThingTypes::TheLostState;
    using GroundState = WumpetCommon::ThingTypes::GroundState;

    // Settings.
    std::shared_ptr<engine::ObjectTemplate> rockTemplate;       // carries a DumbObject
    std::shared_ptr<engine::ObjectTemplate> wumpetTemplate;     // a happy Wumpet: carries a Wumpet
    std::shared_ptr<engine::ObjectTemplate> sadWumpetTemplate;  // a sad Wumpet: carries a Wumpet
    std::shared_ptr<engine::ObjectTemplate> theLostTemplate;    // carries a TheLost
    std::shared_ptr<engine::ObjectTemplate> fireTemplate;       // a setting nothing reads
    std::shared_ptr<engine::ObjectTemplate> portalTemplate;     // a setting nothing reads
    // The level controller, whose tile table holds the ground counterparts. Any component implementing
    // world::ILevelGrid; when empty, the component of that kind on "GameManager" is used.
    engine::Ref<engine::Component> gameManager;

    // Run-time state, in conjuring order (x from 0 up, then y from 0 up).
    std::vector<WumpetCommon::IWumpetWorldThing<TheLostState>*> theLostList;
    std::vector<engine::Ref<Wumpet>> wumpetList;
    std::vector<engine::Ref<TheLost>> theLostViews;

    // Each answers nullptr (and logs one line) when its template is missing or carries no view of the
    // right kind, so the simulation runs on without that counterpart.
    WumpetCommon::IGameWorldThing<RockState>* ConjureCounterpart(
        WumpetCommon::IWumpetWorldThing<RockState>& rock) override;
    WumpetCommon::IGameWorldThing<WumpetState>* ConjureCounterpart(
        WumpetCommon::IWumpetWorldThing<WumpetState>& wumpet) override;
    WumpetCommon::IGameWorldThing<TheLostState>* ConjureCounterpart(
        WumpetCommon::IWumpetWorldThing<TheLostState>& theLost) override;
    // The very tile object made for the ground's cell; nullptr without a level controller or tile.
    WumpetCommon::IGameWorldThing<GroundState>* ConjureCounterpart(
        WumpetCommon::IWumpetWorldThing<GroundState>& ground) override;

    // True when every conjured soul's current state is Found; true when there are none.
    bool CheckAllTheLostFound() const;

    // The level controller this factory and its views ask; nullptr when none is found.
    world::ILevelGrid* Grid() const;

private:
    template <class View, class State>
    WumpetCommon::IGameWorldThing<State>* Keep(View* view);

    // The simulation's handles on the views; each reaches its view through a Ref.
    engine::RefHolder links_;
};

}  // namespace Assets::Scripts::GameWorld
