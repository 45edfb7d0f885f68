// The client against zentrio-devserver on 127.0.0.1: the sign-in chains, result codes, faults.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/EventManagerBase.h"
#include "platform/client/WebComms.h"
#include "platform/gateway/AWSWrapper.h"
#include "platform/user/CurrentZentrian.h"
#include "tests/common/DevServer.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/platform/FakeListeners.h"
#include "tests/platform/PlatformFixture.h"

namespace Corvane::Zentrio {
namespace {

using engine::PlayerPrefs;
using testing::RecordingOverlay;

constexpr const char* kKey = "devserver-key-0123456789abcdef0123456789";

// Runs the real client against a real server process, with a recording listener where the overlay
// would be. Each answer the listener hears becomes a line such as "login 200 10500", which the
// tests wait for and compare.
class SignInChainTest : public testing::PlatformFixture {
protected:
    // Starts the dev server with one account (and the extra arguments) and points the client at it.
    void Start(std::vector<std::string> extra = {}) {
        // The password holds a quotation mark (p"w), so a sign-in works only if the client escapes
        // it properly in its JSON.
        engine::testing::WriteFile(accounts,
                                   R"([{"email":"ana@example.com","password":"p\"w","firstName":"Ana",)"
                                   R"("lastName":"lopez","zid":"z42","zip":"90210","badges":[]}])");
        // The server writes the calls it gets to the record file, which the tests read back.
        std::vector<std::string> args = {"--accounts", accounts.string(), "--platform-key",
                                         kKey,         "--record",        record.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<testtools::DevServer>(args);
        ASSERT_TRUE(server->ok());
        WebComms::Configure({server->Url("/platform"), kKey, "", ""});
        WebComms::Init();
        // With this set a login answer is followed by the profile request, which SignIn relies on.
        // Tests that want single steps switch it off.
        overlay.chainLikeTheOverlay = true;
    }
    // Looks through the whole list, so a call heard earlier also satisfies it; tests clear the
    // list before they wait for a repeat.
    bool Heard(const std::string& call) {
        return RunUntil([&] {
            return std::find(overlay.calls.begin(), overlay.calls.end(), call) != overlay.calls.end();
        });
    }
    // Signs in by password and waits for the whole chain, badge answer included.
    void SignIn() {
        // Raised before the login, so that the wait below cannot end before the badge answer has
        // come in.
        EventManagerBase::waitingForBadgeData = true;
        WebComms::BasicLogin("ana@example.com", "p\"w");
        ASSERT_TRUE(Heard("profile 200 10600"));
        // The answer alone is not enough: the badge's picture is loaded afterwards, and
        // loadingBadges stays set until that is done.
        ASSERT_TRUE(RunUntil(
            [] { return !EventManagerBase::WaitForBadgeData() && !BadgeController::loadingBadges; }));
    }

    // The paths are built from the folder, so it is declared first; the server comes later and is
    // gone before the folder is.
    engine::testing::TempDirectory files;
    std::filesystem::path accounts = files.path() / "accounts.json";
    std::filesystem::path record = files.path() / "record.jsonl";
    std::unique_ptr<testtools::DevServer> server;
    RecordingOverlay overlay;
};

TEST_F(SignInChainTest, PasswordSignInRunsTheWholeChainClaimsProgressAndQueuesAwardedBadges) {
    // Progress of a player who is not signed in lies under the bare keys. The sign-in must move it
    // to keys that carry the account's id.
    PlayerPrefs::SetInt("HighestLevel", 20);
    PlayerPrefs::SetInt("skills_logic", 3);
    PlayerPrefs::SetInt("helloWorldCompleted", 1);
    engine::ScopedLogCapture log;
    Start();
    SignIn();
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"login 200 10500", "profile 200 10600"}));
    EXPECT_TRUE(WebComms::LoggedIn());
    // The account's last name is written "lopez", so the initials also show that the letters are
    // raised to capitals.
    EXPECT_EQ(CurrentZentrian::GetInitials(), "AL");
    EXPECT_EQ(CurrentZentrian::GetZipCode(), "90210");
    EXPECT_EQ(WebComms::registerGameCode, 10700);
    EXPECT_EQ(WebComms::eventCode, 10800);

    // Level and skill keys take the id at the end (HighestLevelz42), while the completed flag
    // takes it in front (z42helloWorldCompleted).
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevelz42"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("skills_logicz42"), 3);
    // The default of -1 tells a key set to 0 from a missing one: the claimed progress is zeroed,
    // not deleted.
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("helloWorldCompleted", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("z42helloWorldCompleted"), 1);

    // The bronze flag was reported true, so the platform awarded its badge with a picture it serves.
    auto badge = BadgeController::GetLatestBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->title, "Hello, World!");
    EXPECT_EQ(badge->title_sp, "¡Hola, mundo!");
    ASSERT_NE(badge->image, nullptr);
    EXPECT_EQ(badge->image->width(), 32);

    // The record keeps the calls but not the password or the tokens.
    const auto lines = testtools::RecordLines(record.string());
    // An empty record would let the loop below pass without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // The password is searched for in its escaped form, as it would stand in a JSON line.
        EXPECT_EQ(line.find("p\\\"w"), std::string::npos) << line;
        EXPECT_EQ(line.find(WebComms::accessToken), std::string::npos) << line;
    }

    // The log says that a profile and an ad arrived, never what they say about the child.
    testing::RecordingAds ads;
    WebComms::SendGetAdRequest("tray1");
    // Waits for the ad, so that its log lines are among those checked next. The capture has been
    // running since before the server started.
    ASSERT_TRUE(RunUntil([&] { return !ads.slots.empty(); }));
    for (const auto& line : log.Lines()) {
        for (const char* personal : {"ana@example.com", "90210", "lopez", "z42", "Ana"})
            EXPECT_EQ(line.text.find(personal), std::string::npos) << line.text;
    }
}

TEST_F(SignInChainTest, ASecondSignInOfTheSameAccountClaimsNothingAndAwardsNothingAgain) {
    PlayerPrefs::SetInt("HighestLevel", 20);
    PlayerPrefs::SetInt("helloWorldCompleted", 1);
    Start();
    SignIn();
    auto first = BadgeController::GetLatestBadge();
    // Confirming takes the badge off the queue, so a badge found at the end would have to be a new
    // award.
    BadgeController::ConfirmedViewedBadge(first);

    WebComms::BasicLogout();
    EXPECT_FALSE(WebComms::LoggedIn());
    // New progress made while signed out, under the bare key. Since this account has claimed
    // before, the 5 must stay where it is and the account must keep its 20.
    PlayerPrefs::SetInt("HighestLevel", 5);
    overlay.calls.clear();
    SignIn();
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevelz42"), 20);
    // The game was registered by the first sign-in (10700), so the second gets the answer for an
    // existing registration.
    EXPECT_EQ(WebComms::registerGameCode, 10705);
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
}

TEST_F(SignInChainTest, StoredTokensWithAnExpiredAccessTokenSignInThroughTheRefresh) {
    Start({"--token-ttl", "1"});
    SignIn();
    // Copied now, because signing out makes the client forget both.
    const std::string access = WebComms::accessToken, refresh = WebComms::refreshToken;
    WebComms::BasicLogout();
    CurrentZentrian::ClearZentrian();
    // Outlasts the one-second life given to access tokens above.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    // The expired token alone is refused.
    overlay.calls.clear();
    WebComms::accessToken = access;
    WebComms::GetProfile();
    ASSERT_TRUE(Heard("profile 200 10603"));

    // With the refresh token the chain goes on to the profile without any refresh call to the overlay.
    overlay.calls.clear();
    WebComms::refreshToken = refresh;
    WebComms::RequestRefreshToken();
    // Set as soon as the refresh is requested, before any answer has arrived.
    EXPECT_TRUE(WebComms::loggingIn);
    ASSERT_TRUE(Heard("profile 200 10600"));
    // A refresh that succeeds is not reported to the listener; the client goes straight on to the
    // profile. Failures are reported, as the result-code test shows.
    EXPECT_EQ(overlay.calls, std::vector<std::string>{"profile 200 10600"});
    EXPECT_TRUE(WebComms::LoggedIn());
    // The refresh leaves the text of the access token as it was, and the token that was refused
    // before is accepted again.
    EXPECT_EQ(WebComms::accessToken, access);
}

TEST_F(SignInChainTest, ASecondProfileRequestOvertakesTheFirst) {
    Start();
    SignIn();
    // With the chain off, nothing but the two requests below can add to the list.
    overlay.chainLikeTheOverlay = false;
    overlay.calls.clear();
    // Both go out before a frame runs. The second replaces the hash that answers are matched
    // against, so the first answer is ignored.
    WebComms::GetProfile();
    WebComms::GetProfile();
    ASSERT_TRUE(Heard("profile 200 10600"));
    // SignIn left this code at 10700, so 10705 marks a registration made after the new profile.
    // The extra frames give a late first answer the chance to show itself.
    RunUntil([] { return WebComms::registerGameCode == 10705; });
    RunFrames(10);
    EXPECT_EQ(overlay.calls, std::vector<std::string>{"profile 200 10600"})
        << "the first answer matched no hash";
}

// Goes from no sign-in to a registered game, so each refusal is met in the state that causes it.
// The order of the steps cannot be changed freely.
TEST_F(SignInChainTest, TheServersResultCodesReachTheirHandlers) {
    Start();
    // An unknown address gives 10503; a known one with a wrong password gives 10504.
    WebComms::BasicLogin("nobody@example.com", "x");
    ASSERT_TRUE(Heard("login 200 10503"));
    WebComms::BasicLogin("ana@example.com", "wrong");
    ASSERT_TRUE(Heard("login 200 10504"));

    WebComms::accessToken = "not-a-token";
    WebComms::refreshToken = "not-a-token";
    WebComms::RequestRefreshToken();
    ASSERT_TRUE(Heard("refresh 200 10904"));
    WebComms::RegisterGame();
    ASSERT_TRUE(RunUntil([] { return WebComms::registerGameCode == 10703; }));
    WebComms::SendBadgeEvent("\"events\":[]");
    ASSERT_TRUE(RunUntil([] { return WebComms::eventCode == 10804; }));
    // A refused event ends the wait for badges too; otherwise the overlay would hold its badges
    // back for good.
    EXPECT_FALSE(EventManagerBase::WaitForBadgeData());

    // The chain would go on to the profile and register the game, and the 10805 below needs a
    // signed-in player whose game is not registered.
    overlay.chainLikeTheOverlay = false;
    WebComms::BasicLogin("ana@example.com", "p\"w");
    ASSERT_TRUE(Heard("login 200 10500"));
    WebComms::SendBadgeEvent("\"events\":[]");
    ASSERT_TRUE(RunUntil([] { return WebComms::eventCode == 10805; })) << "not registered yet";
    WebComms::SendBadgeEvent("\"events\":{}");
    WebComms::RegisterGame();
    ASSERT_TRUE(RunUntil([] { return WebComms::registerGameCode == 10700; }));
    WebComms::SendGameData("\"events\":[{\"event\":\"x\"}]");
    WebComms::SendBadgeEvent("\"events\":[{\"event\":\"x\"}]");
    ASSERT_TRUE(RunUntil([] { return WebComms::eventCode == 10807; }));
}

TEST_F(SignInChainTest, AWrongKeyAFailureAndASlowServerAreReportedWithTheirStatus) {
    // The first call is failed on purpose with 503, and answers take 400 ms, which the timeout
    // below is measured against.
    Start({"--fail-next", "1", "--delay-ms", "400"});
    overlay.chainLikeTheOverlay = false;
    WebComms::BasicLogin("ana@example.com", "p\"w");
    ASSERT_TRUE(Heard("login 503 0")) << "the dev server fails the first call on request";
    // Shorter than the 0.4-second delay, so the client gives up before the answer comes and
    // reports status -1.
    AWSWrapper::timeOut = 0.25f;
    WebComms::BasicLogin("ana@example.com", "p\"w");
    ASSERT_TRUE(Heard("login timeout -1 0"));
    // Back above the delay, so that the next call ends with the server's refusal and not with
    // another timeout.
    AWSWrapper::timeOut = 30.0f;

    // Overwrites the key that Configure set. The refusal comes as HTTP status 401, so there is no
    // result code to read and it stays 0.
    WebComms::_headers.Set("x-api-key", "wrong");
    WebComms::BasicLogin("ana@example.com", "p\"w");
    ASSERT_TRUE(Heard("login 401 0"));
}

TEST_F(SignInChainTest, TheCertificateEmailIsRecordedAndAdsComeWithTheirPictures) {
    Start();
    // Takes the place of the ad manager as the receiver of ads, so it has to exist before one is
    // requested.
    testing::RecordingAds ads;
    WebComms::SendCertificateEmail("ana@example.com", "Ana", "z42");
    ASSERT_TRUE(Heard("email sent"));
    WebComms::SendGetAdRequest("tray1");
    ASSERT_TRUE(RunUntil([&] { return !ads.slots.empty(); }));
    EXPECT_EQ(ads.slots[0].adid, "tray1");
    EXPECT_EQ(ads.slots[0].text, "Learn to code with the Wumpets!");
    // Finding the text at position 0 means the address starts with it, so the ad's link points at
    // the local server.
    EXPECT_EQ(ads.slots[0].url.rfind("http://127.0.0.1:", 0), 0u);
    bool recorded = false;
    for (const std::string& line : testtools::RecordLines(record.string()))
        recorded = recorded || (line.find("sendcertificateemail") != std::string::npos &&
                                line.find("ana@example.com") != std::string::npos);
    // Path and address must stand in the same line, so two unrelated calls cannot satisfy this
    // together.
    EXPECT_TRUE(recorded);
}

}  // namespace
}  // namespace Corvane::Zentrio
