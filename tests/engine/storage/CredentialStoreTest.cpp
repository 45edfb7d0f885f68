/*
 * Checks the store's fall-back: with no session bus to reach, values are kept for the process,
 * lost at a reset, and reported as not persistent. The environment is changed once for the suite,
 * before the first fixture touches the store. Each test then starts and ends with a reset, since
 * the static store is shared between them.
 */
#include "engine/storage/CredentialStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/storage/CredentialLogCheck.h"

namespace engine {
namespace {

// Runs as if on a desktop without a session bus: nothing to reach, so the store must fall back to memory.
class CredentialStoreMemoryTest : public ::testing::Test {
protected:
    // The bus address names a socket that is not created here, so connecting fails at once.
    // DISPLAY goes too, because D-Bus can also find a bus through X11. None of this is put back,
    // so it holds for the rest of the process.
    static void SetUpTestSuite() {
        const auto runtime = std::filesystem::temp_directory_path() / "credential-test-no-bus";
        std::filesystem::create_directories(runtime);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (runtime / "no-bus").string()).c_str(), 1);
        unsetenv("DISPLAY");
    }
    CredentialStoreMemoryTest() { CredentialStore::Reset(); }
    ~CredentialStoreMemoryTest() override { CredentialStore::Reset(); }
};

TEST_F(CredentialStoreMemoryTest, WithoutASecretServiceValuesLiveInMemoryOnly) {
    ScopedLogCapture log;
    EXPECT_TRUE(CredentialStore::Set("accessToken", kSecret));
    EXPECT_FALSE(CredentialStore::IsPersistent()) << "automatic sign-in must be off";
    EXPECT_EQ(CredentialStore::Get("accessToken"), kSecret);
    EXPECT_TRUE(CredentialStore::Set("accessToken", "replaced-value"));
    EXPECT_EQ(CredentialStore::Get("accessToken"), "replaced-value");
    EXPECT_EQ(CredentialStore::Get("refreshToken"), std::nullopt);

    EXPECT_TRUE(CredentialStore::Delete("accessToken"));
    EXPECT_EQ(CredentialStore::Get("accessToken"), std::nullopt);
    EXPECT_TRUE(CredentialStore::Delete("accessToken")) << "deleting an absent name is harmless";

    // Counted after all the calls above, so a warning repeated per call would show.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the fall-back is said once";
    EXPECT_TRUE(log.Contains("memory only"));
    ExpectNoValueLogged(log);
}

TEST_F(CredentialStoreMemoryTest, MemoryValuesDoNotOutliveAReset) {
    ASSERT_TRUE(CredentialStore::Set("refreshToken", kSecret));
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("refreshToken"), std::nullopt);
}

TEST_F(CredentialStoreMemoryTest, MemoryOnlyOnRequestAsksNoService) {
    ScopedLogCapture log;
    // Must come before any other use of the store in this test: the empty log below shows that no
    // fall-back warning was given.
    CredentialStore::UseMemoryOnly();
    EXPECT_FALSE(CredentialStore::IsPersistent());
    EXPECT_TRUE(CredentialStore::Set("accessToken", kSecret));
    EXPECT_EQ(CredentialStore::Get("accessToken"), kSecret);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
