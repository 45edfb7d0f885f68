/*
 * Drives badge answers from the platform through EventManagerBase into the BadgeController's queue
 * and out again. A test hands a JSON answer to ParseEventReturnData, which ends the wait for badge
 * data; some frames later the badges stand in the queue, with a picture or without one.
 * GetLatestBadge then reads the front of the queue and ConfirmedViewedBadge removes it, so a badge
 * has to be confirmed before the next one can be seen. The event texts that go the other way, from
 * the game to the platform, are compared as JSON text.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "platform/badges/BadgeController.h"
#include "platform/client/EventManagerBase.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/platform/PlatformFixture.h"

namespace Corvane::Zentrio {
namespace {

class BadgesTest : public testing::PlatformFixture {
protected:
    // The account id becomes part of stored keys, as in "z7youreOnFireCompleted", so it is set
    // before any test body runs.
    BadgesTest() { CurrentZentrian::zid = "z7"; }

    // Texts are pasted in without escaping, so titles and images must hold no quotes or
    // backslashes. The title A gives the description "d-A" and the description_sp "ds-A", which
    // lets a test tell the fields apart.
    static std::string Answer(const std::vector<std::pair<std::string, std::string>>& badges) {
        std::string data;
        for (const auto& [title, image] : badges) {
            if (!data.empty()) data += ",";
            data += "{\"badge\":{\"title\":\"" + title + "\",\"description\":\"d-" + title +
                    "\",\"title_sp\":\"t-" + title + "\",\"description_sp\":\"ds-" + title +
                    "\",\"image\":\"" + image + "\"}}";
        }
        return "{\"code\":10800,\"data\":[" + data + "]}";
    }
    // Without a controller the list is empty rather than a failure, so this can be polled before
    // the first badge arrives.
    std::vector<std::string> QueuedTitles() {
        std::vector<std::string> titles;
        if (const BadgeController* controller = engine::SingleInstance<BadgeController>()) {
            for (const auto& badge : controller->currentBadgesQueue) titles.push_back(badge->title);
        }
        return titles;
    }
};

TEST_F(BadgesTest, TheBadgeEventReportsTheAccountsThreeFlags) {
    EventManagerBase::Init();
    EXPECT_EQ(
        EventManagerBase::BadgeEventsText(),
        "\"events\":[{\"event\":\"helloWorldCompletedChange\",\"data\": {\"helloWorldCompleted\":false}},"
        "{\"event\":\"youreOnFireCompletedChange\",\"data\": {\"youreOnFireCompleted\":false}},"
        "{\"event\":\"lostButFoundCompletedChange\",\"data\": {\"lostButFoundCompleted\":false}}]");
    EventManagerBase::GiveSilverBadge();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("z7youreOnFireCompleted"), 1);
    EXPECT_NE(EventManagerBase::BadgeEventsText().find("{\"youreOnFireCompleted\":true}"), std::string::npos);
}

// TRUE, 1 and false go out bare as JSON literals; other text is quoted, with inner quotes escaped
// and letters lower-cased: Hello becomes hello.
TEST_F(BadgesTest, DataEventsCarryLiteralValuesAndStayValidJsonOtherwise) {
    EXPECT_EQ(EventManagerBase::DataEventText("appOpened", {{"opened", "TRUE"}}),
              "\"events\":[{ \"event\": \"appOpened\", \"data\" : {\"opened\": true}}]");
    EXPECT_EQ(
        EventManagerBase::DataEventText("e", {{"a", "1"}, {"b", "false"}, {"c", "Hello \"you\""}}),
        "\"events\":[{ \"event\": \"e\", \"data\" : {\"a\": 1,\"b\": false,\"c\": \"hello \\\"you\\\"\"}}]");
}

// Reading the flag also clears it, so of two reads after ReadyToShowBadges only the first says
// true.
TEST_F(BadgesTest, BeforeAnySignInBadgeDataIsAwaitedAndShowingIsAskedOnce) {
    EXPECT_TRUE(EventManagerBase::WaitForBadgeData());
    EXPECT_FALSE(EventManagerBase::GetShouldShowBadges());
    EventManagerBase::ReadyToShowBadges();
    EXPECT_TRUE(EventManagerBase::GetShouldShowBadges());
    EXPECT_FALSE(EventManagerBase::GetShouldShowBadges());
}

TEST_F(BadgesTest, AnsweredBadgesAreQueuedInAnswerOrderAndConfirmedOneByOne) {
    auto bronze = std::make_shared<engine::Texture2D>(4, 4, "bronze");
    engine::Resources::Register<engine::Texture2D>("Badges/Bronze", bronze);
    // The first image is registered as a resource and the second is not; a badge without its
    // picture is queued all the same, with a null image.
    EventManagerBase::ParseEventReturnData(
        Answer({{"First", "Badges/Bronze"}, {"Second", "Badges/Missing"}}));
    EXPECT_FALSE(EventManagerBase::WaitForBadgeData());
    RunFrames(2);
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"First", "Second"}));

    engine::ScopedLogCapture log;
    auto first = BadgeController::GetLatestBadge();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(log.Contains("Found a badge: First"));
    EXPECT_EQ(first->image, bronze);
    EXPECT_EQ(first->desc_sp, "ds-First");
    EXPECT_EQ(BadgeController::GetLatestBadge(), first) << "it stays queued until confirmed";

    // A copy with equal contents is not the queued object: confirming goes by identity, so callers
    // have to hand back the pointer they got.
    BadgeController::ConfirmedViewedBadge(std::make_shared<Badge>(*first));
    EXPECT_EQ(QueuedTitles().size(), 2u) << "a badge that is not queued changes nothing";
    BadgeController::ConfirmedViewedBadge(first);
    auto second = BadgeController::GetLatestBadge();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title, "Second");
    EXPECT_EQ(second->image, nullptr);
    BadgeController::ConfirmedViewedBadge(second);
    log.Clear();
    EXPECT_EQ(BadgeController::GetLatestBadge(), nullptr);
    EXPECT_TRUE(log.Contains("Found no badges: "));
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
}

TEST_F(BadgesTest, AnEmptyAnswerEndsTheWaitWithoutBadges) {
    for (const char* body :
         {"", "{\"code\":10800,\"data\":[]}", "{\"code\":10800,\"data\":{}}", "{\"code\":10800}"}) {
        // Set again for each body, because the one before has already ended the wait.
        EventManagerBase::waitingForBadgeData = true;
        EventManagerBase::ParseEventReturnData(body);
        EXPECT_FALSE(EventManagerBase::WaitForBadgeData()) << body;
    }
    RunFrames(2);
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
}

TEST_F(BadgesTest, APictureThatCannotBeFetchedIsLoggedAndTheBadgeStillQueued) {
    engine::ScopedLogCapture log;
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(engine::net::testing::UnusedLocalPort()) + "/b.png";
    // Nobody listens on the first address, the second has another scheme and the third has no
    // host.
    EventManagerBase::ParseEventReturnData(
        Answer({{"Down", unreachable}, {"Odd", "ftp://platform.example/http.png"}, {"Tiny", "https://"}}));
    ASSERT_TRUE(RunUntil([&] { return QueuedTitles().size() == 3; }));
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"Odd", "Tiny", "Down"}))
        << "refused addresses are queued at once, the download when it fails";
    for (const auto& badge : engine::SingleInstance<BadgeController>()->currentBadgesQueue)
        EXPECT_EQ(badge->image, nullptr);
    std::size_t problems = 0;
    for (const auto& line : log.Lines())
        problems += line.text.rfind("Problem downloading badge image: ", 0) == 0;
    EXPECT_EQ(problems, 3u);
}

TEST_F(BadgesTest, AnAnswerAnnouncingManyBadgesIsCut) {
    std::vector<std::pair<std::string, std::string>> many(40, {"Many", ""});
    // 40 has to stay above kMaxBadgesPerAnswer, or nothing would be cut and the comparison would
    // fail or prove nothing.
    EventManagerBase::ParseEventReturnData(Answer(many));
    RunFrames(2);
    EXPECT_EQ(QueuedTitles().size(), kMaxBadgesPerAnswer);
}

}  // namespace
}  // namespace Corvane::Zentrio
