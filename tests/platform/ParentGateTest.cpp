// The parent gate as the overlay builds it: nothing leaves the game (a web page, the certificate e-mail,
// the way to an account) before a grown-up has typed the answer of the sum.
#include "platform/widgets/ParentGate.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/os/Launcher.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/ads/DynamicAd.h"
#include "tests/platform/OverlayFixture.h"

namespace Corvane::Zentrio {
namespace {

// Compared with what the launcher was given; the replaced launcher opens nothing.
constexpr const char* kPage = "https://sponsor.example/page?x=1";

// Puts a recorder in place of the system launcher, so a test sees which addresses would have been
// opened while no browser starts.
class ParentGateTest : public testing::OverlayFixture {
protected:
    ParentGateTest() {
        // SetLauncher hands back the one it replaces. The last argument of the command is the
        // address, and answering true reports a successful launch.
        previous_ = engine::os::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    // The recorder refers to this object, so it must be taken out before the object is gone.
    ~ParentGateTest() override { engine::os::SetLauncher(previous_); }

    static ParentGate* gate() { return Alive(engine::SingleInstance<ParentGate>()); }
    // Goes through the field and the button as a player would, so the gate reads and judges the
    // text itself.
    static void Type(int answer) {
        gate()->answerField->SetText(std::to_string(answer));
        gate()->Answer_OnClick();
    }

    std::vector<std::string> opened;

private:
    engine::os::Launcher previous_;
};

// One way out of the game: `what` names it in failure messages, `follow` takes it.
struct LinkCase {
    const char* what;
    std::function<void()> follow;
};

// Each way out is followed twice, first with wrong answers and a cancel, then with the right
// answer, so the second pass also shows that a cancelled request leaves nothing behind.
TEST_F(ParentGateTest, NoWebPageOpensBeforeTheRightAnswerAndCancelOpensNothing) {
    Open();
    const std::vector<LinkCase> links = {
        {"the zoom window's visit button",
         [] {
             ui()->dynamicAdPopup->Set(nullptr, "Sponsor", kPage);
             ui()->dynamicAdPopup->VisitLink_OnClick();
         }},
        {"the full-screen ad's visit button",
         [] {
             // The address is set straight on the ad, as though one had been loaded, so no ad
             // server is needed.
             DynamicPopupAd* full = ads()->fullscreenWindows.at(0).get();
             full->loadedSponsorURL = kPage;
             full->Visit_OnClick();
         }},
        {"a tap on the menu's tray ad",
         [] {
             ZentrioLayerAd* tray = ads()->mainMenuAds.at(0).get();
             tray->loadedSponsorURL = kPage;
             tray->OnTap();
         }},
        {"a link of the game's own (the dialogue's web page)", [] { OpenAfterParentGate(kPage); }},
    };
    for (const LinkCase& link : links) {
        SCOPED_TRACE(link.what);
        opened.clear();
        link.follow();
        EXPECT_TRUE(gate()->Showing());
        // One more than the right sum is wrong whatever the gate has drawn.
        Type(gate()->expectedAnswer + 1);
        EXPECT_TRUE(gate()->Showing()) << "a wrong answer keeps the gate, with a new sum";
        EXPECT_TRUE(gate()->wrongLabel->gameObject().activeSelf());
        // An empty field is submitted as well; neither it nor the cancel after it may open the
        // page.
        gate()->answerField->SetText("");
        gate()->Answer_OnClick();
        gate()->Cancel_OnClick();
        EXPECT_FALSE(gate()->Showing());
        EXPECT_TRUE(opened.empty());

        link.follow();
        EXPECT_FALSE(gate()->wrongLabel->gameObject().activeSelf()) << "a fresh ask starts without reproach";
        // The sum is read again here, since each request and each wrong answer draws a new one.
        Type(gate()->expectedAnswer);
        EXPECT_FALSE(gate()->Showing());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], kPage);
        // Pressed again with the gate closed: the address was used up by the first pass, so the
        // count stays at 1.
        gate()->Answer_OnClick();
        EXPECT_EQ(opened.size(), 1u) << "passing once opens once";
    }
}

TEST_F(ParentGateTest, TheCertificateEmailAndTheWayToAnAccountWaitForTheGate) {
    Open();
    CurrentZentrian::emailAddr = "ana@example.com";
    ui()->ShowEmailCertificateChickenbox();
    ui()->SendEmailCertificateButton_OnClick();
    // The hash of the e-mail request stays empty until the request is made, so it tells whether
    // the mail has left the game.
    EXPECT_TRUE(WebComms::certificateHash.empty());
    Type(gate()->expectedAnswer);
    EXPECT_FALSE(WebComms::certificateHash.empty());
    EXPECT_FALSE(Shows(ui()->emailCertificateChickenbox));

    ui()->NagUserToSignUp();
    // Tapping sign-in raises the gate and no panel. After the cancel the panel must still be shut,
    // and the other button of the same prompt then leads through a new sum.
    ui()->SignInPrompt_SignInButton_OnTap();
    EXPECT_FALSE(Shows(ui()->signInPanel));
    gate()->Cancel_OnClick();
    EXPECT_FALSE(Shows(ui()->signInPanel));
    ui()->SignInPrompt_CreateAccountButton_OnTap();
    Type(gate()->expectedAnswer);
    EXPECT_TRUE(Shows(ui()->signInPanel));
    EXPECT_FALSE(Shows(ui()->signInPromptPopup));
}

TEST_F(ParentGateTest, TheSumIsWrittenInWordsInTheShownLanguage) {
    Open();
    // The third argument chooses Spanish. The numbers are fixed here, because the gate draws its
    // own at random.
    EXPECT_EQ(ParentGate::SumInWords(7, 5, false), "seven plus five");
    EXPECT_EQ(ParentGate::SumInWords(12, 6, true), "doce más seis");
    OpenAfterParentGate(kPage);
    const std::string question = gate()->questionLabel->text;
    EXPECT_NE(question.find("plus"), std::string::npos) << question;
    EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << "no digits to copy: " << question;
    // Holds for whichever sum was drawn, so it checks the lower end of the range and not one
    // value.
    EXPECT_GE(gate()->expectedAnswer, 9);
    gate()->Cancel_OnClick();
}

// A plain test without the fixture, so no overlay and no gate exist. A request must then be
// refused, not let through.
TEST(ParentGateAloneTest, WithoutAGateNothingOpens) {
    std::vector<std::string> opened;
    // The recorder refers to local variables, so the previous launcher is put back before the test
    // ends.
    auto previous = engine::os::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    bool ran = false;
    // Ask answers false and drops the action; `ran` shows that it was not called.
    EXPECT_FALSE(ParentGate::Ask([&] { ran = true; }));
    EXPECT_FALSE(OpenAfterParentGate(kPage));
    EXPECT_FALSE(OpenAfterParentGate("file:///etc/passwd"));
    engine::os::SetLauncher(previous);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace Corvane::Zentrio
