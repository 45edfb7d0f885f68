/*
 * Checks that credentials really reach the Secret Service: what is set must read back after a
 * reset, and what is deleted must stay gone. The fixture first decides whether the test may run at
 * all, then asks whether a service answers, and its teardown clears both names the tests use. The
 * store is static, so state would otherwise pass from one test to the next.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "tests/engine/storage/CredentialLogCheck.h"

namespace engine {
namespace {

// Runs only inside the private D-Bus session with its own unlocked keyring that the wrapper script sets up
// (ctest's engine_credentials_secret_service); anywhere else it would touch the desktop's real keyring.
class CredentialStoreSecretServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* marker = std::getenv("WUMPETS_SECRET_SERVICE_TEST");
        if (marker == nullptr || std::string(marker) != "1") {
            GTEST_SKIP() << "needs the private keyring session of CredentialSecretServiceRun.sh";
        }
        CredentialStore::Reset();
        // The capture must exist before the store is first asked, because the reason for a missing
        // service is taken from the first log line.
        ScopedLogCapture log;
        if (!CredentialStore::IsPersistent()) {
            const std::string reason =
                "no Secret Service answered in the private session: " +
                (log.Lines().empty() ? std::string("no reason given") : log.Lines().front().text);
            // CI installs the keyring, so there its absence is a fault.
            if (std::getenv("WUMPETS_REQUIRE_KEYRING") != nullptr) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped; without this return the deletes would
        // go to whatever keyring the desktop has.
        if (IsSkipped()) return;
        CredentialStore::Delete("accessToken");
        CredentialStore::Delete("refreshToken");
        CredentialStore::Reset();
    }
};

TEST_F(CredentialStoreSecretServiceTest, ValuesAreKeptByTheServiceAcrossAReset) {
    ScopedLogCapture log;
    ASSERT_TRUE(CredentialStore::Set("accessToken", kSecret));
    ASSERT_TRUE(CredentialStore::Set("refreshToken", "replaced-value"));
    // Resetting between write and read means the values have to come back from the service.
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("accessToken"), kSecret);
    EXPECT_EQ(CredentialStore::Get("refreshToken"), "replaced-value");
    EXPECT_TRUE(CredentialStore::IsPersistent());

    ASSERT_TRUE(CredentialStore::Set("accessToken", "replaced-value"));
    EXPECT_EQ(CredentialStore::Get("accessToken"), "replaced-value");
    EXPECT_TRUE(log.Lines().empty());
    ExpectNoValueLogged(log);
}

TEST_F(CredentialStoreSecretServiceTest, DeleteRemovesTheValueFromTheService) {
    ASSERT_TRUE(CredentialStore::Set("accessToken", kSecret));
    EXPECT_TRUE(CredentialStore::Delete("accessToken"));
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("accessToken"), std::nullopt);
    // Deleting a name that is already gone still counts as success.
    EXPECT_TRUE(CredentialStore::Delete("accessToken"));
}

}  // namespace
}  // namespace engine
