/*
 * Turns logical things into handles on scene views. For a rock, Wumpet or soul it instantiates a
 * template, links the view to its logical thing, initialises it and wraps it in a forwarding link.
 * Ground takes another path: the level grid supplies an existing counterpart and nothing is
 * instantiated. The soul list filled along the way later answers whether all souls are found.
 */
#include "world/view/FakeConjourer.h"

#include "engine/core/Log.h"
#include "world/view/DumbObject.h"
#include "world/view/ILevelGrid.h"
#include "world/view/TheLost.h"
#include "world/view/ViewSupport.h"
#include "world/view/Wumpet.h"

namespace Assets::Scripts::GameWorld {

using namespace WumpetCommon;
using namespace WumpetCommon::ThingTypes;

namespace {

// What the simulation holds instead of a view: it forwards through a Ref, so a view destroyed before the
// simulation ends is skipped instead of reached through a dangling pointer.
template <class View, class State>
class CounterpartLink final : public IGameWorldThing<State> {
public:
    explicit CounterpartLink(engine::Ref<View> view) : view_(view) {}
    void InstantChange() override {
        engine::IfAlive(view_, [](View& view) { view.InstantChange(); });
    }
    void TransitionChange(int32_t targetX, int32_t targetY, const State& targetStatus) override {
        engine::IfAlive(view_, [&](View& view) { view.TransitionChange(targetX, targetY, targetStatus); });
    }
    void RewindChange(bool stepBack) override {
        engine::IfAlive(view_, [stepBack](View& view) { view.RewindChange(stepBack); });
    }

private:
    engine::Ref<View> view_;
};

// An instance of the template and its view of the given kind; nullptr (logged) when either is missing.
template <class View>
View* MakeView(const std::shared_ptr<engine::ObjectTemplate>& source, const char* what) {
    // A missing template and a template without the wanted component both end as a null view, so
    // one check covers both.
    engine::GameObject* made = source ? engine::Instantiate(*source) : nullptr;
    View* view = made != nullptr ? made->GetComponent<View>() : nullptr;
    if (view == nullptr)
        engine::Log::Error(std::string("Conjurer: no ") + what + " template to make one from");
    return view;
}

}  // namespace

template <class View, class State>
IGameWorldThing<State>* FakeConjourer::Keep(View* view) {
    // links_ owns the wrapper, which keeps the returned raw pointer valid while this factory
    // lives.
    return links_.Make<CounterpartLink<View, State>>(engine::Ref<View>(view));
}

IGameWorldThing<RockState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<RockState>& rock) {
    DumbObject* view = MakeView<DumbObject>(rockTemplate, "rock");
    if (view == nullptr) return nullptr;
    // Linked before Init, because Init reads the rock's cell through the link to place it.
    view->SetLogicalLink(&rock);
    view->Init();
    return Keep<DumbObject, RockState>(view);
}

IGameWorldThing<WumpetState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<WumpetState>& wumpet) {
    // The mood at creation picks the template.
    const bool happy = wumpet.Status().IsHappy;
    Wumpet* view =
        MakeView<Wumpet>(happy ? wumpetTemplate : sadWumpetTemplate, happy ? "Wumpet" : "sad Wumpet");
    if (view == nullptr) return nullptr;
    view->SetLogicalLink(&wumpet);
    view->Init();
    wumpetList.emplace_back(view);
    return Keep<Wumpet, WumpetState>(view);
}

IGameWorldThing<TheLostState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<TheLostState>& theLost) {
    // Listed before the view is made, so a soul without a usable template still counts in
    // CheckAllTheLostFound.
    theLostList.push_back(&theLost);
    TheLost* view = MakeView<TheLost>(theLostTemplate, "lost soul");
    if (view == nullptr) return nullptr;
    view->SetLogicalLink(&theLost);
    view->Init();
    theLostViews.emplace_back(view);
    return Keep<TheLost, TheLostState>(view);
}

IGameWorldThing<GroundState>* FakeConjourer::ConjureCounterpart(IWumpetWorldThing<GroundState>& ground) {
    world::ILevelGrid* grid = Grid();
    return grid != nullptr ? grid->LinkGroundCounterpart(ground) : nullptr;
}

bool FakeConjourer::CheckAllTheLostFound() const {
    bool allFound = true;
    // Reads the current logical states, not the views, so one soul in another state is enough for
    // false.
    for (const auto* soul : theLostList)
        if (soul->Status().State != TheLostStates::Found) allFound = false;
    return allFound;
}

world::ILevelGrid* FakeConjourer::Grid() const {
    // A component that is set but is no ILevelGrid gives nullptr; the search below runs only when
    // none is set.
    if (engine::Component* set = gameManager.get()) return dynamic_cast<world::ILevelGrid*>(set);
    return world::FindLevelGrid();
}

}  // namespace Assets::Scripts::GameWorld
