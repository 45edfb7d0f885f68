#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/EventManagerBase.h"
#include "platform/client/WebComms.h"
#include "platform/gateway/AWSWrapper.h"
#include "platform/user/CurrentZentrian.h"
#include "tests/engine/storage/TempDirectory.h"

namespace Corvane::Zentrio::testing {

// A headless runtime whose HTTP transfers are pumped every frame, stored settings in a fresh folder and
// credentials in memory. The runtime starts every static of the platform client at its start values.
class PlatformFixture : public engine::testing::HeadlessFixture {
protected:
    PlatformFixture() {
        engine::SetPersistentDataPath(dataDir_.path().string());
        engine::CredentialStore::UseMemoryOnly();
    }
    ~PlatformFixture() override {
        engine::PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        engine::CredentialStore::Reset();
    }

    // The platform client as a new run of the game finds it, while this runtime goes on.
    static void ResetStatics() {
        WebComms::Reset();
        AWSWrapper::ResetSettings();
        CurrentZentrian::Reset();
        EventManagerBase::Reset();
        BadgeController::loadingBadges = false;
    }

    // Runs frames (letting the server threads work between them) until `done` holds or ten real seconds
    // pass; answers `done`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

private:
    engine::testing::TempDirectory dataDir_;
};

}  // namespace Corvane::Zentrio::testing
