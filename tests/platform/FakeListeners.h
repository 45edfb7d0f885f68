#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/client/WebComms.h"

namespace Corvane::Zentrio::testing {

// Stands in for the account overlay: writes down each call as one text, and can act on the sign-in
// answers as the overlay does (on to the profile after a successful sign-in).
class RecordingOverlay : public IAccountOverlay {
public:
    std::vector<std::string> calls;
    bool chainLikeTheOverlay = false;

    RecordingOverlay() { WebComms::SetOverlay(this); }
    ~RecordingOverlay() override { WebComms::SetOverlay(nullptr); }

    static std::string Call(const char* name, bool timeout, int status, int code) {
        return std::string(name) + (timeout ? " timeout " : " ") + std::to_string(status) + " " +
               std::to_string(code);
    }

    void HandleLoginRequestResponse(bool timeout, int status, int code) override {
        calls.push_back(Call("login", timeout, status, code));
        if (chainLikeTheOverlay && status == 200 && code == 10500) WebComms::GetProfile();
    }
    void HandleGetProfileResponse(bool timeout, int status, int code) override {
        calls.push_back(Call("profile", timeout, status, code));
        if (chainLikeTheOverlay) WebComms::loggingIn = false;
    }
    void HandleRequestRefreshTokenResponse(bool timeout, int status, int code) override {
        calls.push_back(Call("refresh", timeout, status, code));
    }
    void EmailSentSuccessfully() override { calls.push_back("email sent"); }
    void EmailFailed() override { calls.push_back("email failed"); }
};

// Stands in for the ad manager.
class RecordingAds : public IAdManager {
public:
    std::vector<std::string> calls;
    std::vector<AdSlotData> slots;

    RecordingAds() { WebComms::SetAdManager(this); }
    ~RecordingAds() override { WebComms::SetAdManager(nullptr); }

    void LogIn() override { calls.push_back("login"); }
    void LogOut() override { calls.push_back("logout"); }
    void ProcessReturnData(const AdSlotData& data) override {
        calls.push_back("ad " + data.adid);
        slots.push_back(data);
    }
};

}  // namespace Corvane::Zentrio::testing
