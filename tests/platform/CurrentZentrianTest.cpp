/*
 * Checks how progress stored on the device passes to an account at its first sign-in.
 * ParseUserData reads a profile answer and, when it carries a zid that has not claimed before,
 * moves the stored values to keys bearing that zid and resets the device's own. The claim takes
 * effect whole or not at all, even if the process dies in the middle. PlayerPrefs and the
 * CurrentZentrian fields are shared by the whole process, so the fixture points the store at a
 * fresh directory and resets the fields around each test. Initials, zip code and installation id
 * are covered as well.
 */
#include "platform/user/CurrentZentrian.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TempDirectory.h"

namespace Corvane::Zentrio {
namespace {

using engine::PlayerPrefs;

class CurrentZentrianTest : public ::testing::Test {
protected:
    CurrentZentrianTest() {
        engine::SetPersistentDataPath(dir.path().string());
        CurrentZentrian::Reset();
    }
    ~CurrentZentrianTest() override {
        CurrentZentrian::Reset();
        PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
    }
    static std::string Profile(const std::string& zid) {
        return "{\"code\":10600,\"data\":{\"email\":\"ana@example.com\",\"firstName\":\"Ana\",\"lastName\":"
               "\"lopez\","
               "\"zipCode\":\"90210\",\"zid\":\"" +
               zid + "\"}}";
    }
    static void DeviceProgress() {
        PlayerPrefs::SetInt("HighestLevel", 20);
        PlayerPrefs::SetInt("skills_logic", 3);
        PlayerPrefs::SetInt("youreOnFireCompleted", 1);
        PlayerPrefs::SetString("L01_FirstSteps-Status", "beaten");
    }

    engine::testing::TempDirectory dir;
};

TEST_F(CurrentZentrianTest, AFirstSignInMovesTheDeviceProgressToTheAccount) {
    DeviceProgress();
    ASSERT_TRUE(CurrentZentrian::ParseUserData(Profile("z1")));
    EXPECT_EQ(CurrentZentrian::emailAddr, "ana@example.com");
    // Progress keys carry the zid at the end, the badge flags below at the front: HighestLevelz1,
    // but z1youreOnFireCompleted.
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevelz1"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("skills_logicz1"), 3);
    // Never set on the device, yet claimed as 0. The default of -1 tells a stored 0 from a missing
    // key.
    EXPECT_EQ(PlayerPrefs::GetInt("skills_algorithmz1", -1), 0);
    for (const std::string& key : CurrentZentrian::ProgressKeys())
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("z1helloWorldCompleted", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("z1youreOnFireCompleted", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("z1lostButFoundCompleted", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("youreOnFireCompleted", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("L01_FirstSteps-Status"), "beaten")
        << "level statuses stay on the device";

    // The same account again: no claim. Another account: it claims what the device holds now.
    PlayerPrefs::SetInt("HighestLevel", 4);
    CurrentZentrian::ParseUserData(Profile("z1"));
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevelz1"), 20);
    CurrentZentrian::ParseUserData(Profile("z2"));
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevelz2"), 4);
    // The claim by z1 set the device's flag back to 0, so z2 cannot inherit the badge.
    EXPECT_EQ(PlayerPrefs::GetInt("z2youreOnFireCompleted", -1), 0);
}

TEST_F(CurrentZentrianTest, MapStatusesMoveWhenTheirNamesAreListed) {
    DeviceProgress();
    CurrentZentrian::wumpetMapNames = {"L01_FirstSteps", "L02_AroundTheTrees"};
    CurrentZentrian::ParseUserData(Profile("z1"));
    EXPECT_EQ(PlayerPrefs::GetString("L01_FirstSteps-Statusz1"), "beaten");
    // A level without a status is claimed as an empty text; "x" would come back if the key were
    // missing.
    EXPECT_EQ(PlayerPrefs::GetString("L02_AroundTheTrees-Statusz1", "x"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("L01_FirstSteps-Status"));
}

TEST_F(CurrentZentrianTest, AProfileWithoutZidClaimsNothing) {
    DeviceProgress();
    ASSERT_TRUE(CurrentZentrian::ParseUserData("{\"code\":10600,\"data\":{\"firstName\":\"Ana\"}}"));
    EXPECT_EQ(CurrentZentrian::firstName, "Ana");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20);
    EXPECT_FALSE(PlayerPrefs::HasKey("helloWorldCompleted"));
}

TEST_F(CurrentZentrianTest, InitialsAndZipCode) {
    const struct {
        const char* first;
        const char* last;
        const char* initials;
    } names[] = {
        {"Ana", "lopez", "AL"}, {"", "Ruiz", "R"}, {"ana", "", "A"}, {"", "", ""}, {"Ángel", "ñu", "Áñ"}};
    for (const auto& n : names) {
        CurrentZentrian::firstName = n.first;
        CurrentZentrian::lastName = n.last;
        // Initials are cut by character, not byte: Á takes two bytes in UTF-8 and comes out whole.
        // A plain l is raised to L, while ñ keeps its case.
        EXPECT_EQ(CurrentZentrian::GetInitials(), n.initials) << n.first << " " << n.last;
    }
    CurrentZentrian::zipCode = "90210";
    // Both values mean that no place was located, so the profile's zip code is used; a located one
    // such as 10001 goes before it.
    for (const char* located : {"", "-1"}) {
        CurrentZentrian::zipCodeLocServ = located;
        EXPECT_EQ(CurrentZentrian::GetZipCode(), "90210");
    }
    CurrentZentrian::zipCodeLocServ = "10001";
    EXPECT_EQ(CurrentZentrian::GetZipCode(), "10001");
}

TEST_F(CurrentZentrianTest, TheInstallationIdIsMadeOnce) {
    engine::ScopedLogCapture log;
    GenerateUUID::Init();
    const std::string uuid = GenerateUUID::GetUUID();
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid, GenerateUUID::uuid);
    EXPECT_EQ(uuid.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetInt("firstInstall"), 1);
    GenerateUUID::Init();
    EXPECT_TRUE(log.Contains("No UUID generated as not firstInstall"));
    EXPECT_EQ(GenerateUUID::GetUUID(), uuid);
}

// A claim killed after any of its stored changes leaves the device exactly as before: nothing is lost and
// nothing is half-claimed. The claim then runs whole at the next sign-in.
TEST_F(CurrentZentrianTest, AClaimKilledHalfWayLeavesEverythingAsItWas) {
    DeviceProgress();
    CurrentZentrian::zid = "z1";
    int steps = 0;
    CurrentZentrian::claimStepHook = [&](int step) { steps = step; };
    {
        // Count the steps on a copy of the store: run the claim and throw its effect away.
        PlayerPrefs::Transaction probe;
        // The transaction is never committed, so leaving the block drops the claim, while the hook
        // has kept the number of its last step.
        CurrentZentrian::ClaimExistingProgress();
    }
    CurrentZentrian::claimStepHook = nullptr;
    // The kill points below reach 15: with fewer steps that child would end normally and fail the
    // signal check.
    ASSERT_GT(steps, 10);
    ASSERT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20);

    // Killing at the last step too shows that nothing is kept until the whole claim is done.
    for (int killAt : {1, 3, 9, 15, steps}) {
        // Closed before the fork, so that the child opens the store itself instead of sharing the
        // parent's open one.
        PlayerPrefs::Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CurrentZentrian::claimStepHook = [killAt](int step) {
                if (step == killAt) raise(SIGKILL);
            };
            CurrentZentrian::ClaimExistingProgress();
            // Reached only if no step matched; _exit leaves without running the test framework's
            // code in the child, and the signal check then fails.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "killed at step " << killAt;
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20) << killAt;
        EXPECT_EQ(PlayerPrefs::GetInt("skills_logic"), 3) << killAt;
        EXPECT_EQ(PlayerPrefs::GetInt("youreOnFireCompleted"), 1) << killAt;
        EXPECT_FALSE(PlayerPrefs::HasKey("z1helloWorldCompleted")) << killAt;
        EXPECT_FALSE(PlayerPrefs::HasKey("HighestLevelz1")) << killAt;
        EXPECT_TRUE(CurrentZentrian::FirstLogin()) << killAt;
    }

    CurrentZentrian::CheckCurrentZentrianData();
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevelz1"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 0);
    EXPECT_FALSE(CurrentZentrian::FirstLogin());
}

}  // namespace
}  // namespace Corvane::Zentrio
