/*
 * Exercises the platform web client in three ways: pure functions for request bodies, result codes
 * and addresses; real HTTP exchanges with a RecordingServer; and answers handed straight to the
 * client's callback by Deliver. In the last form a test goes offline, makes a call so that its
 * hash lands in a static field such as authHash or profileHash, delivers an answer under that
 * hash, then reads the static state and the recording listeners. The client, the user, the badge
 * wait and the wrapper settings are static members, so the order of steps inside a test matters.
 * One success often starts the next call (refresh, profile, register, badge event), and a newly
 * filled hash field is the sign that it did.
 */
#include "platform/client/WebComms.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/EventManagerBase.h"
#include "platform/client/StoredTokens.h"
#include "platform/gateway/AWSWrapper.h"
#include "platform/user/CurrentZentrian.h"
#include "tests/platform/FakeListeners.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platform/RecordingServer.h"

namespace Corvane::Zentrio {
namespace {

using testing::RecordingAds;
using testing::RecordingOverlay;

TEST(WebCommsBodyTest, IsOneLineOfMembersWithOneSpaceAfterEachColon) {
    EXPECT_EQ(WebComms::Body({{"email", "ana@example.com"}, {"password", "pw"}}),
              "{\"email\": \"ana@example.com\",\"password\": \"pw\"}");
    // The second argument is ready-made JSON text: it goes in unescaped after the last member,
    // with a comma before it, so the caller must pass a complete member.
    EXPECT_EQ(WebComms::Body({{"accessToken", "t"}, {"game", "g"}}, "\"events\":[]"),
              "{\"accessToken\": \"t\",\"game\": \"g\",\"events\":[]}");
}

// Parses each body back and compares the value, so any escaping the JSON library can undo is
// accepted. The fifth text tries to close the string and open a member of its own.
TEST(WebCommsBodyTest, AnythingAPlayerTypesStaysValidJson) {
    // The last text needs its length, 3 + 1 + 4 = 8, because a std::string built from a plain
    // literal would end at the NUL.
    const std::string typed[] = {"pass\"word",         "back\\slash",    "tab\tnew\nline\x01",
                                 "contraseña ñandú 🐸", "\"}],\"x\": \"", std::string("nul\0byte", 8)};
    for (const std::string& text : typed) {
        const std::string body = WebComms::Body({{"email", "a@b"}, {"password", text}});
        // With false as its last argument the parser returns a discarded value instead of
        // throwing, so a broken body fails the assertion and is printed.
        auto parsed = nlohmann::json::parse(body, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << body;
        EXPECT_EQ(parsed["password"], text);
        // Exactly two members means the typed text did not add an "x" beside email and password.
        EXPECT_EQ(parsed.size(), 2u);
    }
    // Bytes that are not UTF-8 are replaced rather than breaking the body.
    auto parsed = nlohmann::json::parse(WebComms::Body({{"email", "bad\xff\xfe"}}), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    // Each of the two bad bytes becomes its own U+FFFD, which is EF BF BD in UTF-8, so two bytes
    // in give six bytes out.
    EXPECT_EQ(parsed["email"], "bad\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The client's globals live outside the runtime; each runtime finds them, and leaves them, as a fresh
// start of the game does.
TEST(WebCommsRuntimeTest, EachRuntimeStartsAndEndsWithTheClientSignedOutAndUnconfigured) {
    // Gives the globals values that differ from the ones expectClean wants. Note
    // waitingForBadgeData: its fresh value is true, so false is the dirty one. A new global of the
    // client needs a line in both lambdas.
    const auto dirty = [] {
        WebComms::Configure({"http://127.0.0.1:9", "key", "", ""});
        WebComms::Init();
        WebComms::accessToken = "tok";
        WebComms::authHash = "hash";
        AWSWrapper::rootUrl = "http://elsewhere";
        AWSWrapper::timeOut = 1.0f;
        CurrentZentrian::zid = "z1";
        CurrentZentrian::claimStepHook = [](int) {};
        EventManagerBase::beenInitilized = true;
        EventManagerBase::waitingForBadgeData = false;
        BadgeController::loadingBadges = true;
    };
    // Holds the fresh-start values, shared by both checks. A failure here reports a line inside
    // the lambda, so the traces below tell which of the two moments went wrong.
    const auto expectClean = [] {
        EXPECT_FALSE(WebComms::initialized);
        EXPECT_FALSE(WebComms::IsOnline());
        EXPECT_TRUE(WebComms::accessToken.empty());
        EXPECT_TRUE(WebComms::authHash.empty());
        EXPECT_TRUE(AWSWrapper::rootUrl.empty());
        EXPECT_FLOAT_EQ(AWSWrapper::timeOut, 30.0f);
        EXPECT_TRUE(CurrentZentrian::zid.empty());
        EXPECT_FALSE(CurrentZentrian::claimStepHook);
        EXPECT_FALSE(EventManagerBase::beenInitilized);
        EXPECT_TRUE(EventManagerBase::waitingForBadgeData);
        EXPECT_FALSE(BadgeController::loadingBadges);
    };
    engine::ScopedLogCapture quiet;
    dirty();
    // The globals are already dirty when the runtime is built, so a clean result can only come
    // from its start. They are dirtied again while it lives, so the second check depends on its
    // destruction alone.
    auto runtime = std::make_unique<engine::Runtime>(std::make_unique<engine::FixedStepClock>());
    {
        // The braces end this trace before the second check, which would otherwise carry both
        // messages.
        SCOPED_TRACE("when it starts");
        expectClean();
    }
    dirty();
    runtime.reset();
    SCOPED_TRACE("when it ends");
    expectClean();
}

// Zero stands for "no usable code", whatever the reason: empty or broken text, a body that is not
// an object, a missing member or one of the wrong type. 99999999999 is valid JSON but above
// 2147483647, so it must give 0 and not a wrapped number. The last case is too large even for 64
// bits, and 1e400 does not fit a double.
TEST(WebCommsResultCodeTest, OnlyAnIntegerCodeOfThirtyTwoBitsCounts) {
    const struct {
        const char* body;
        int code;
    } cases[] = {{"{\"code\":10500}", 10500},
                 {"{\"code\":-3}", -3},
                 {"", 0},
                 {"not json", 0},
                 {"[10500]", 0},
                 {"{\"data\":{}}", 0},
                 {"{\"code\":\"10500\"}", 0},
                 {"{\"code\":10500.5}", 0},
                 {"{\"code\":99999999999}", 0},
                 {"{\"code\":-99999999999}", 0},
                 {"{\"code\":1e400}", 0},
                 {"{\"code\":184467440737095516150}", 0}};
    for (const auto& c : cases) EXPECT_EQ(WebComms::ResultCode(c.body), c.code) << c.body;
}

// The scheme is compared without regard to case, and plain HTTP passes only for the local machine.
// The host must match as a whole: a name that merely begins with the loopback address is a
// different host, and in the case with "localhost@" the word is a user name while the real host
// follows the @.
TEST(PlatformAddressTest, OnlyHttpsOrLocalPlainHttpWithoutCredentials) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {{"https://platform.example/api", true},
                 {"HTTPS://platform.example", true},
                 {"http://127.0.0.1:8123/base", true},
                 {"http://localhost:9000", true},
                 {"http://platform.example", false},
                 {"http://127.0.0.1.platform.example", false},
                 {"http://localhost@platform.example", false},
                 {"https://user:pw@platform.example", false},
                 {"ftp://platform.example", false},
                 {"platform.example", false},
                 {"https://", false},
                 {"https://platform.example/a b", false},
                 {"", false}};
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(IsAllowedBaseUrl(c.url, why), c.allowed) << c.url;
        // The reason is filled exactly when the address is refused, so a caller can log it without
        // a second test.
        EXPECT_EQ(why.empty(), c.allowed) << c.url;
    }
}

// Fixture for tests that need a running platform setup. Tests reach the client's answer handling
// through Deliver, without a network, or point the client at a local server and pump frames until
// the requests arrive.
class WebCommsTest : public testing::PlatformFixture {
protected:
    // Delivers an answer as the gateway would: status -1 is a time-out.
    static void Deliver(const std::string& hash, int status, const std::string& body) {
        AWSResponseModel response;
        response.apiHash = hash;
        // A time-out carries neither header nor body, so the client has to cope with both being
        // absent.
        response.isTimeout = status < 0;
        if (!response.isTimeout) {
            response.apiHeader.emplace();
            // The client gets its status from this line, as in "HTTP/1.1 401 X"; the last word
            // only fills the place of the reason phrase.
            response.apiHeader->Set(AWSResponseModel::kStatusLineHeader,
                                    "HTTP/1.1 " + std::to_string(status) + " X");
            response.apiResponse = body;
        }
        // The callback does its work before it returns, which lets tests check the outcome on the
        // next line without running frames.
        WebComms::OnAPICallFinishedCallback(response);
    }
    // A default configuration leaves the client without a server, yet its calls still store their
    // hashes. That is what lets a test make a call and then answer it by hand.
    void Offline() {
        WebComms::Configure(PlatformConfig{});
        WebComms::Init();
    }

    // Both listeners keep what they were told as short texts in order of arrival. "login 200
    // 10504" is the kind of call, the HTTP status and the result code.
    RecordingOverlay overlay;
    RecordingAds ads;
};

// Makes nine calls in one go and checks path and exact body of each. The order of arrival is part
// of the check and differs from the order of the calls: the refresh is made sixth but arrives
// third.
TEST_F(WebCommsTest, EveryEndpointSendsItsBodyToItsPath) {
    testing::RecordingServer server;
    WebComms::Configure({server.BaseUrl(), "key-of-forty-characters-0123456789abcdef", "", ""});
    WebComms::Init();
    // No sign-in takes place, so the tokens that the bodies must carry are set by hand.
    WebComms::accessToken = "AT";
    WebComms::refreshToken = "RT";
    WebComms::BasicLogin("ana@example.com", "p\"w");
    WebComms::GetProfile();
    WebComms::RegisterGame();
    WebComms::SendBadgeEvent("\"events\":[1]");
    WebComms::SendGameData("\"events\":[2]");
    WebComms::RequestRefreshToken();
    // The first of these two sends the gameID "all" and the second sends this game's own id, as
    // the fourth and fifth expected bodies show.
    WebComms::SendCertificateEmail("ana@example.com", "Ana", "z1");
    WebComms::SendCertificateEmailAll("ana@example.com", "Ana", "z1");
    WebComms::SendGetAdRequest("tray1");
    // Requests leave over several frames. Stopping the test here when nine do not arrive also
    // keeps the indexing below in range.
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() == 9; }));
    // The calls the player waits for go first; registering, badge events and ads follow in their order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/zentrians/login", "{\"email\": \"ana@example.com\",\"password\": \"p\\\"w\"}"},
        {"/zentrians/getprofile", "{\"accessToken\": \"AT\"}"},
        {"/zentrians/refreshtoken", "{\"accessToken\": \"AT\",\"refreshToken\": \"RT\"}"},
        {"/zentrians/sendcertificateemail",
         "{\"email\": \"ana@example.com\",\"firstName\": \"Ana\",\"zid\": \"z1\",\"gameID\": \"all\"}"},
        {"/zentrians/sendcertificateemail",
         "{\"email\": \"ana@example.com\",\"firstName\": \"Ana\",\"zid\": \"z1\",\"gameID\": "
         "\"corvanegames.wumpets\"}"},
        {"/zentrians/registergame", "{\"accessToken\": \"AT\",\"game\": \"corvanegames.wumpets\"}"},
        {"/zentrians/event", "{\"accessToken\": \"AT\",\"game\": \"corvanegames.wumpets\",\"events\":[1]}"},
        {"/zentrians/event", "{\"accessToken\": \"AT\",\"game\": \"corvanegames.wumpets\",\"events\":[2]}"},
        {"/zentrians/getad", "{\"game\": \"corvanegames.wumpets\",\"adid\": \"tray1\",\"zip\": \"default\"}"},
    };
    const auto seen = server.Requests();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].path, expected[i].first);
        EXPECT_EQ(seen[i].body, expected[i].second);
    }
}

// The platform may send zipCode and zid as JSON numbers, and both are kept as text: 90210 becomes
// "90210". Each request must carry a single Content-Type line, counted on the server's side where
// a duplicate would show.
TEST_F(WebCommsTest, AProfileWithNumbersForTextsIsReadAndEveryCallCarriesOneContentType) {
    testing::RecordingServer server;
    server.Answer("/zentrians/getprofile",
                  R"({"code":10600,"data":{"email":"ana@example.com","firstName":"Ana","lastName":"Lopez",)"
                  R"("zipCode":90210,"zid":42}})");
    WebComms::Configure({server.BaseUrl(), "key-of-forty-characters-0123456789abcdef", "", ""});
    WebComms::Init();
    WebComms::SetOverlay(&overlay);
    WebComms::accessToken = "AT";
    WebComms::GetProfile();
    // The answer comes back over a real connection, so the overlay is told some frames later. Only
    // then are the user's fields filled.
    ASSERT_TRUE(RunUntil([&] { return !overlay.calls.empty(); }));
    EXPECT_EQ(overlay.calls[0], "profile 200 10600");
    EXPECT_EQ(CurrentZentrian::zipCode, "90210");
    EXPECT_EQ(CurrentZentrian::zid, "42");
    EXPECT_TRUE(WebComms::LoggedIn());
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() >= 2; })) << "the chain goes on to register";
    for (const auto& request : server.Requests()) EXPECT_EQ(request.contentTypeLines, 1u) << request.path;
}

// Checks the four combinations of token and zid, since either one alone does not count as signed
// in. Logging out then has to empty the zip code and tell the ads, while the refresh token
// survives.
TEST_F(WebCommsTest, SignedInMeansATokenAndAZid) {
    const struct {
        const char* token;
        const char* zid;
        bool signedIn;
    } cases[] = {{"t", "z", true}, {"t", "", false}, {"", "z", false}, {"", "", false}};
    for (const auto& c : cases) {
        WebComms::accessToken = c.token;
        CurrentZentrian::zid = c.zid;
        EXPECT_EQ(WebComms::LoggedIn(), c.signedIn) << c.token << "/" << c.zid;
    }
    WebComms::accessToken = "t";
    CurrentZentrian::zid = "z";
    CurrentZentrian::zipCode = "90210";
    WebComms::refreshToken = "r";
    WebComms::BasicLogout();
    EXPECT_FALSE(WebComms::LoggedIn());
    EXPECT_EQ(WebComms::refreshToken, "r") << "the refresh token stays in memory";
    EXPECT_EQ(CurrentZentrian::zipCode, "");
    EXPECT_EQ(ads.calls, std::vector<std::string>{"logout"});
}

// For sign-in the HTTP status decides whether tokens are taken, not the result code: 10504 with
// status 200 still replaces them.
TEST_F(WebCommsTest, ASignInAnswerOf200TakesItsTokensWhateverItsCode) {
    Offline();
    WebComms::BasicLogin("a@b", "pw");
    EXPECT_TRUE(WebComms::loggingIn);
    Deliver(
        WebComms::authHash, 200,
        "{\"code\":10504,\"data\":{\"accessToken\":\"A2\",\"refreshToken\":\"R2\",\"expireDate\":\"soon\"}}");
    EXPECT_EQ(WebComms::accessToken, "A2");
    EXPECT_EQ(WebComms::refreshToken, "R2");
    EXPECT_EQ(WebComms::accessTokenExpireTime, "soon");
    // A 200 without data overwrites the access token with an empty text, so the earlier "A2" does
    // not linger.
    Deliver(WebComms::authHash, 200, "{\"code\":10504}");
    EXPECT_EQ(WebComms::accessToken, "");
    // The 401 has code 10503 in its body, but the overlay hears 10504: a failed answer leaves the
    // code of the last 200 in place, and so does the time-out. The same hash is recognised for all
    // four answers.
    Deliver(WebComms::authHash, 401, "{\"code\":10503}");
    Deliver(WebComms::authHash, -1, "");
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"login 200 10504", "login 200 10504",
                                                       "login 401 10504", "login timeout -1 10504"}));
}

// Code 10900 sends the client on to the profile without a word to the overlay, and the filled
// profileHash proves that the request was made. Code 10904 and a time-out stop the chain and are
// reported instead.
TEST_F(WebCommsTest, ASuccessfulRefreshGoesStraightOnToTheProfile) {
    Offline();
    WebComms::RequestRefreshToken();
    Deliver(WebComms::refreshHash, 200, "{\"code\":10900}");
    EXPECT_TRUE(overlay.calls.empty());
    EXPECT_FALSE(WebComms::profileHash.empty());

    WebComms::RequestRefreshToken();
    Deliver(WebComms::refreshHash, 200, "{\"code\":10904}");
    Deliver(WebComms::refreshHash, -1, "");
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"refresh 200 10904", "refresh timeout -1 0"}));
}

// A second request replaces profileHash, so an answer to the first no longer matches and is
// dropped without touching the user. This keeps a slow, outdated profile from overwriting a newer
// one.
TEST_F(WebCommsTest, OnlyTheLatestProfileRequestIsRecognised) {
    Offline();
    WebComms::accessToken = "t";
    WebComms::GetProfile();
    const std::string first = WebComms::profileHash;
    WebComms::GetProfile();
    const std::string profile = "{\"code\":10600,\"data\":{\"zid\":\"z9\",\"firstName\":\"Ana\"}}";
    Deliver(first, 200, profile);
    EXPECT_TRUE(overlay.calls.empty());
    EXPECT_EQ(CurrentZentrian::zid, "");
    Deliver(WebComms::profileHash, 200, profile);
    EXPECT_EQ(overlay.calls, std::vector<std::string>{"profile 200 10600"});
    EXPECT_EQ(CurrentZentrian::zid, "z9");
    EXPECT_FALSE(WebComms::registerHash.empty()) << "the game is registered next";
    EXPECT_EQ(ads.calls, std::vector<std::string>{"login"});
}

// Codes 10700 and 10705 both lead on to the badge event, and the wait for badge data stays on
// because that event has yet to be answered. Code 10704, or a failed event, must end the wait, or
// whoever asks WaitForBadgeData would wait for good.
TEST_F(WebCommsTest, RegisteringLeadsToTheBadgeEventAndFailuresEndTheBadgeWait) {
    Offline();
    for (int code : {10700, 10705}) {
        WebComms::RegisterGame();
        // Cleared on each pass, so that a filled hash after the answer comes from this code and
        // not from the pass before.
        WebComms::eventHash.clear();
        EventManagerBase::UIManagerShouldShowBadges = false;
        Deliver(WebComms::registerHash, 200, "{\"code\":" + std::to_string(code) + "}");
        EXPECT_FALSE(WebComms::eventHash.empty()) << code;
        EXPECT_TRUE(EventManagerBase::GetShouldShowBadges()) << code;
        EXPECT_TRUE(EventManagerBase::WaitForBadgeData()) << code;
    }
    WebComms::RegisterGame();
    Deliver(WebComms::registerHash, 200, "{\"code\":10704}");
    EXPECT_FALSE(EventManagerBase::WaitForBadgeData());

    // The failed registration above switched the wait off, so it is switched on again to show that
    // the event's failure ends it too.
    EventManagerBase::waitingForBadgeData = true;
    WebComms::SendBadgeEvent("\"events\":[]");
    Deliver(WebComms::eventHash, 500, "");
    EXPECT_FALSE(EventManagerBase::WaitForBadgeData());
}

// Unlike the other calls, ads may overlap: the hashes wait in a list, in order of request, and an
// answer takes its own hash out. The answers come in reverse here, and the repeated one for the
// first request finds no hash left and is ignored.
TEST_F(WebCommsTest, TwoAdRequestsInFlightAreEachAnsweredOnce) {
    Offline();
    WebComms::SendGetAdRequest("a");
    WebComms::SendGetAdRequest("b");
    ASSERT_EQ(WebComms::adHashStringMap.size(), 2u);
    // Copies, because each delivery removes an entry and shifts or empties the list.
    const std::string first = WebComms::adHashStringMap[0], second = WebComms::adHashStringMap[1];
    Deliver(second, 200,
            "{\"code\":12300,\"data\":{\"adid\":\"b\",\"Text\":\"Hi\",\"URL\":\"https://x/p.png\"}}");
    Deliver(first, 200, "{\"code\":12300,\"data\":{\"adid\":7}}");
    Deliver(first, 200, "{\"code\":12300,\"data\":{\"adid\":\"again\"}}");
    EXPECT_TRUE(WebComms::adHashStringMap.empty());
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ad b", "ad 7"}));
    // Slot 0 belongs to "b", the ad answered first, not to the one requested first.
    EXPECT_EQ(ads.slots[0].text, "Hi");
    EXPECT_EQ(ads.slots[0].url, "https://x/p.png");
}

// Only the root address is set, with neither Configure nor Init, so the game's id must be
// available without them.
TEST_F(WebCommsTest, TheCertificateCallsNameTheGameEvenBeforeInit) {
    testing::RecordingServer server;
    AWSWrapper::rootUrl = server.BaseUrl();
    WebComms::SendCertificateEmailAll("a@b", "Ana", "z");
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() == 1; }));
    EXPECT_NE(server.Requests()[0].body.find("\"gameID\": \"corvanegames.wumpets\""), std::string::npos);
}

// The body depends on what the overlay has heard: the first pass answers 12200 and succeeds, and
// later passes send code 1. The second therefore fails on its code despite status 200, and the
// last two fail on status 500 and on a time-out.
TEST_F(WebCommsTest, CertificateAnswersReachTheOverlay) {
    Offline();
    for (int status : {200, 200, 500, -1}) {
        WebComms::SendCertificateEmail("a@b", "Ana", "z");
        Deliver(WebComms::certificateHash, status,
                overlay.calls.empty() ? "{\"code\":12200}" : "{\"code\":1}");
    }
    EXPECT_EQ(overlay.calls,
              (std::vector<std::string>{"email sent", "email failed", "email failed", "email failed"}));
}

// Runs sign-in, profile, registration, refresh and badge event with distinctive secrets, then
// searches every captured line. The capture starts before the setup, and the level is lowered to
// Debug so that detailed lines are searched too.
TEST_F(WebCommsTest, PasswordsAndTokensNeverReachTheLog) {
    engine::ScopedLogCapture log;
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    Offline();
    WebComms::BasicLogin("ana@example.com", "s3cret-pw");
    Deliver(WebComms::authHash, 200,
            "{\"code\":10500,\"data\":{\"accessToken\":\"tok-ACCESS\",\"refreshToken\":\"tok-REFRESH\"}}");
    WebComms::GetProfile();
    WebComms::RegisterGame();
    WebComms::RequestRefreshToken();
    Deliver(WebComms::refreshHash, 200, "{\"code\":10904,\"data\":{\"accessToken\":\"tok-NEW\"}}");
    EventManagerBase::SendBadgeEvent();
    RunFrames(3);
    // Without this check an empty log would let the search below pass with nothing examined.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        for (const char* secret : {"s3cret-pw", "tok-ACCESS", "tok-REFRESH", "tok-NEW"})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

// An empty address and a refused one end the same way: offline, with an empty root address. Init
// runs twice with UnInit between, and the message must still appear once; Reset at the top lets it
// appear again for the second address.
TEST_F(WebCommsTest, WithoutAUsableAddressTheClientStaysOfflineAndSaysSoOnce) {
    for (const char* url : {"", "http://platform.example"}) {
        engine::ScopedLogCapture log;
        WebComms::Reset();
        WebComms::Configure({url, "key", "", ""});
        WebComms::Init();
        WebComms::UnInit();
        WebComms::Init();
        EXPECT_FALSE(WebComms::IsOnline()) << url;
        const auto said = std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
            return line.text.find("stay offline") != std::string::npos;
        });
        EXPECT_EQ(said, 1) << url;
        EXPECT_TRUE(AWSWrapper::rootUrl.empty()) << url;
    }
}

// Without a Configure call, Init takes its settings from the environment. The address loses its
// trailing slash, so that paths beginning with a slash can be appended to it.
TEST_F(WebCommsTest, TheDeploymentSettingsNameTheAddressTheKeyAndThePlatformGame) {
    const std::string config = (dataDir() / "config").string();
    // Points the configuration directory into the test's own data directory, so that settings of
    // the machine running the tests play no part.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("WUMPETS_PLATFORM_URL", "https://platform.example/api/", 1);
    setenv("WUMPETS_PLATFORM_KEY", "deployment-key", 1);
    setenv("WUMPETS_GAME_ID", "wumpets-demo", 1);
    WebComms::Init();
    EXPECT_TRUE(WebComms::IsOnline());
    EXPECT_EQ(AWSWrapper::rootUrl, "https://platform.example/api");
    EXPECT_EQ(AWSWrapper::apiKey, "deployment-key");
    // Telemetry's game id does not rename the game on the platform.
    EXPECT_EQ(WebComms::GameId(), "corvanegames.wumpets");
    ASSERT_TRUE(WebComms::_headers.Find("x-api-key"));
    EXPECT_EQ(*WebComms::_headers.Find("x-api-key"), "deployment-key");

    // Init has already read the settings, so the client is reset before the new game id can take
    // effect.
    WebComms::Reset();
    setenv("WUMPETS_PLATFORM_GAME_ID", "corvanegames.wumpets-demo", 1);
    WebComms::Init();
    EXPECT_EQ(WebComms::GameId(), "corvanegames.wumpets-demo");
    // Environment variables belong to the whole process and would otherwise configure the tests
    // that run after this one.
    for (const char* name : {"XDG_CONFIG_HOME", "WUMPETS_PLATFORM_URL", "WUMPETS_PLATFORM_KEY",
                             "WUMPETS_GAME_ID", "WUMPETS_PLATFORM_GAME_ID"})
        unsetenv(name);
}

TEST_F(WebCommsTest, TokensForTheNextStartLiveInTheCredentialStoreOnly) {
    EXPECT_EQ(StoredTokens::Load().accessToken, "");
    ASSERT_TRUE(StoredTokens::Save("tok-A", "tok-R"));
    EXPECT_EQ(engine::CredentialStore::Get("accessToken").value_or(""), "tok-A");
    EXPECT_EQ(engine::CredentialStore::Get("refreshToken").value_or(""), "tok-R");
    // The two tokens are cleared separately: dropping the access token leaves the refresh token
    // for the next start.
    StoredTokens::ClearAccessToken();
    EXPECT_EQ(StoredTokens::Load().accessToken, "");
    EXPECT_EQ(StoredTokens::Load().refreshToken, "tok-R");
    StoredTokens::Clear();
    EXPECT_EQ(StoredTokens::Load().refreshToken, "");
    EXPECT_FALSE(StoredTokens::Persistent()) << "tests keep credentials in memory";
    // Both tokens begin with "tok-", so one search covers them in every file below the data
    // directory. Directories are skipped because they have no content to read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(engine::testing::ReadFile(entry.path()).find("tok-"), std::string::npos)
                << entry.path();
        }
    }
}

// Answers a platform should never send. Each must end in one reported failure and leave no half profile.
const char* const kHostileProfiles[] = {
    "{\"code\":10600,\"data\":{\"firstName\":\"Ana\",\"zid\":true}}",
    "{\"code\":10600,\"data\":{\"firstName\":[\"Ana\"],\"zid\":\"z\"}}",
    "{\"code\":10600,\"data\":[{\"zid\":\"z\"}]}",
    "{\"code\":10600,\"data\":\"z\"}",
    "{\"code\":10600}",
    "{\"code\":\"10600\",\"data\":{\"zid\":\"z\"}}",
    "{\"code\":1.0e308,\"data\":{\"zid\":\"z\"}}",
    "{\"code\":10600,\"data\":{\"zid\":\"z\xff\xfe\"}}",
    "{\"code\":10600,\"data\":{\"zid\":\"z\"}",
    "<html>502 Bad Gateway</html>",
};

// Each body must be judged as a whole before anything is stored. The first has a good firstName
// beside a zid of the wrong type, and even that name must not remain.
TEST_F(WebCommsTest, HostileProfileAnswersAreReportedAsFailuresAndStoreNothing) {
    Offline();
    WebComms::accessToken = "t";
    std::vector<std::string> bodies(std::begin(kHostileProfiles), std::end(kHostileProfiles));
    // Adds 20000 nested arrays, to show that depth does not exhaust the stack, and a well-formed
    // profile padded with 10 << 20 = 10485760 characters, which must be refused for its size.
    bodies.push_back(std::string(20000, '[') + std::string(20000, ']'));
    bodies.push_back("{\"code\":10600,\"data\":{\"zid\":\"z\",\"pad\":\"" + std::string(10u << 20, 'x') +
                     "\"}}");
    for (const std::string& body : bodies) {
        // Puts back what the previous body changed, so each is judged alone. The wait in
        // particular must be on, or its ending would prove nothing.
        overlay.calls.clear();
        WebComms::registerHash.clear();
        EventManagerBase::waitingForBadgeData = true;
        WebComms::GetProfile();
        // Opened after the request is made, so the single warning counted below comes from
        // handling the answer.
        engine::ScopedLogCapture log;
        Deliver(WebComms::profileHash, 200, body);
        // Failure messages show only the first 60 characters, since one body is over ten
        // megabytes.
        const std::string shown = body.substr(0, 60);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << shown;
        ASSERT_EQ(overlay.calls.size(), 1u) << shown;
        EXPECT_NE(overlay.calls[0], "profile 200 10600") << shown;
        EXPECT_FALSE(EventManagerBase::WaitForBadgeData()) << shown;
        EXPECT_TRUE(WebComms::registerHash.empty()) << shown;
        EXPECT_EQ(CurrentZentrian::zid, "") << shown;
        EXPECT_EQ(CurrentZentrian::firstName, "") << shown;
    }
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("zhelloWorldCompleted"));
    EXPECT_TRUE(ads.calls.empty());
}

// Each body is used twice, as the answer to a badge event and as the data of an ad. Even an
// unreadable ad answer uses up its hash, so the list is empty at the end.
TEST_F(WebCommsTest, HostileEventAndAdAnswersQueueNothingAndEndTheWait) {
    Offline();
    const std::string bodies[] = {"{\"code\":10800,\"data\":7}",
                                  "{\"code\":10800,\"data\":[1,\"x\",{\"badge\":5},{\"nobadge\":{}}]}",
                                  "{\"code\":10800,\"data\":{\"a\":{\"badge\":[]}}}", std::string(5000, '{'),
                                  "{\"code\":10800,\"data\":\"\xc0\"}"};
    for (const std::string& body : bodies) {
        EventManagerBase::waitingForBadgeData = true;
        WebComms::SendBadgeEvent("\"events\":[]");
        Deliver(WebComms::eventHash, 200, body);
        EXPECT_FALSE(EventManagerBase::WaitForBadgeData()) << body.substr(0, 40);
        WebComms::SendGetAdRequest("slot");
        // The newest request is last in the list. The body is inserted without quotes as a JSON
        // value, and the 5000 open braces are swapped for "[]", so that this case tests data of
        // the wrong type.
        Deliver(WebComms::adHashStringMap.back(), 200,
                "{\"code\":12300,\"data\":" + (body.size() > 100 ? std::string("[]") : body) + "}");
    }
    // Gives badges that load over later frames time to reach the queue before it is found empty.
    RunFrames(3);
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_TRUE(WebComms::adHashStringMap.empty());
}

}  // namespace
}  // namespace Corvane::Zentrio
