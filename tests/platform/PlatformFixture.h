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

// A headless runtime whose HTTP transfers are pumped every frame, stored settings in a fresh folder,
// credentials in memory, and every static of the platform client back at its start values.
class PlatformFixture : public engine::testing::HeadlessFixture {
protected:
    PlatformFixture() {
        engine::SetPersistentDataPath(dataDir_.path().string());
        engine::CredentialStore::UseMemoryOnly();
        ResetStatics();
    }
    ~PlatformFixture() override {
        ResetStatics();
        engine::PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        engine::CredentialStore::Reset();
    }

    static void ResetStatics() {
        WebComms::ResetForTests();
        AWSWrapper::rootUrl.clear();
        AWSWrapper::apiKey.clear();
        AWSWrapper::isUseApiKey = true;
        AWSWrapper::timeOut = 30.0f;
        AWSWrapper::backgroundTimeOut = 10.0f;
        AWSWrapper::isCache = false;
        AWSWrapper::isLog = false;
        CurrentZentrian::ClearZentrian();
        CurrentZentrian::zipCodeLocServ.clear();
        CurrentZentrian::wumpetMapNames.clear();
        CurrentZentrian::claimStepHook = nullptr;
        EventManagerBase::eventVars.clear();
        EventManagerBase::UIManagerShouldShowBadges = false;
        EventManagerBase::waitingForBadgeData = true;
        EventManagerBase::beenInitilized = false;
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
