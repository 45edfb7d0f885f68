/*
 * Feeds deployment endpoints through ApplyDeployment and checks which of them leave telemetry
 * posting configured. Each table row gets fresh settings, so a refusal from one row can't carry
 * over to the next.
 */
#include "telemetry/runtime/EventRecorderSettings.h"

#include <gtest/gtest.h>

#include "engine/os/DeploymentSettings.h"

namespace telemetry {
namespace {

// The telemetry key travels in a header of every post: the endpoint obeys the platform address's rule.
TEST(TelemetryEndpointRuleTest, OnlyEndpointsTheKeyMayTravelToAreTaken) {
    struct Case {
        const char* endpoint;
        bool taken;
        const char* reason;
    };
    const Case cases[] = {
        {"https://collect.example.org/events", true, ""},
        {"http://127.0.0.1:8080/telemetry", true, ""},
        {"http://localhost/telemetry", true, ""},
        {"http://collect.example.org/events", false, "is not https"},
        {"https://user:pw@collect.example.org/events", false, "user name or password"},
        {"http://me@127.0.0.1/telemetry", false, "user name or password"},
        {"ftp://collect.example.org/", false, "neither https nor http"},
        {"collect.example.org", false, "not a web address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        engine::os::DeploymentSettings deployment;
        deployment.telemetryEndpoint = c.endpoint;
        // The key is set in every row, so only the address decides the outcome.
        deployment.telemetryApiKey = "tk-secret";
        EventRecorderSettingsSO settings;
        settings.ApplyDeployment(deployment);
        EXPECT_EQ(settings.PostingConfigured(), c.taken);
        EXPECT_NE(settings.endpointRefusal.find(c.reason), std::string::npos) << settings.endpointRefusal;
        // The manager logs the refusal text when it starts, so neither the key nor the password
        // "pw" from the address may appear in it.
        EXPECT_EQ(settings.endpointRefusal.find("tk-secret"), std::string::npos);
        EXPECT_EQ(settings.endpointRefusal.find("pw"), std::string::npos);
    }
    // A deployment that names no endpoint also leaves posting off, but with no refusal text, which
    // tells "not set up" from "refused".
    EventRecorderSettingsSO none;
    none.ApplyDeployment({});
    EXPECT_FALSE(none.PostingConfigured());
    EXPECT_EQ(none.endpointRefusal, "");
}

}  // namespace
}  // namespace telemetry
