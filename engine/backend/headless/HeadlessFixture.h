#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine::testing {

// A fresh runtime on the game's headless host for each test (its services too: HTTP transfers are pumped
// every frame), with a fixed frame step (1/60 s unless set) and an
// empty resource registry (no assets, templates or loaders left from an earlier test), no input held and
// the default 1280 x 720 screen. The runtime exists
// from construction, so a derived fixture's constructor or SetUp may already create objects. TearDown
// destroys every object and routine (so OnDisable/OnDestroy may still use the derived fixture's members; a
// derived TearDown should call this one last); the runtime itself lives until the fixture is destroyed, so
// members holding it (frame hooks) can still let go of it.
class HeadlessFixture : public ::testing::Test {
protected:
    HeadlessFixture();
    ~HeadlessFixture() override;
    void TearDown() override;

    // Takes effect from the next frame.
    void SetFrameStep(double seconds) { backend_->SetFrameStep(seconds); }
    double frameStep() const { return backend_->frameStep(); }
    void RunFrames(int count);
    // Runs whole frames until at least realSeconds of frame time have passed (rounded up to a frame).
    void RunSeconds(double realSeconds);

    // Adds a component that the test knows survives its own Awake (AddComponent answers null otherwise).
    template <class T>
    static T* Add(GameObject* go) {
        T* component = go->AddComponent<T>();
        WUMPETS_ASSERT(component != nullptr);
        return component;
    }

    engine::Runtime& Runtime() { return *runtime_; }
    HeadlessBackend& Backend() { return *backend_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<Host> host_;
    HeadlessBackend* backend_ = nullptr;
};

}  // namespace engine::testing
