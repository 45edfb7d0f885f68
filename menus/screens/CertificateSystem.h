#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/os/WallClock.h"

namespace engine {
class Button;
class CanvasGroup;
class InputField;
class PositionTween;
class Text;
}  // namespace engine

namespace menus {

class FaderPanel;

// The certificate scene: the player's name, the highest level won and today's date on a certificate
// that can be saved as a picture and handed to the share sheet.
class CertificateSystem : public engine::Component {
public:
    engine::Ref<FaderPanel> fader;
    engine::Ref<engine::InputField> nameField;
    // Starts sharing; enabled only while a name is typed.
    engine::Ref<engine::Button> emailButton;
    engine::Ref<engine::Text> cert_NameLabel;
    // Its scene text is a format whose "{0}" receives the stored "HighestLevel".
    engine::Ref<engine::Text> cert_bodyLabel;
    engine::Ref<engine::Text> cert_DateLabel;
    engine::Ref<engine::PositionTween> cert_EmailButtonTween;
    engine::Ref<engine::PositionTween> cert_MenuButtonTween;
    // Logged by ShareSuccess with "{0}" filled with "HighestLevel".
    std::string successShareText;
    // The most levels the certificate can claim (the puzzle levels there are); 0 for no upper limit.
    int highestShown = 0;
    // Objects (by name) drawn over the certificate by other parts of the game, such as the account
    // overlay's canvases: faded out while a picture is taken, so the picture shows only the certificate.
    std::vector<std::string> hiddenWhilePictured;
    // The short banner that says where a saved picture went, and its words.
    engine::Ref<engine::CanvasGroup> savedBanner;
    engine::Ref<engine::Text> savedLabel;
    float savedBannerSeconds = 3.0f;
    // Run-time: full path of the last saved picture (in the data directory), and of its copy in the user's
    // pictures folder (empty when there is none: no pictures folder, or the copy failed).
    std::string filename;
    std::string picturesCopy;

    void Start() override;
    void Update() override;

    void TakeScreenshot();
    // Like TakeScreenshot, with the controls out of the picture while it is taken.
    void SaveCertificate();
    void ShareCertEmail();
    void MainMenuButton_OnClick();
    void ShareButton_OnClick();
    void ShareSuccess();

    // "<persistent data directory>/dd-MM-yyyy_HH-mm-ss_SavedScreen.png" for that local time.
    static std::string PicturePath(const engine::os::CivilTime& localTime);
    // "MMMM dd, yyyy" with the month named in the device's language (English unless Spanish).
    static std::string CertificateDate(const engine::os::CivilTime& localTime);
    // The body format with every "{0}" replaced by the level.
    static std::string FillBody(const std::string& format, int level);
    // What is read aloud when the certificate is shown: its title and its body.
    static std::string SpokenCertificate(const std::string& body);
    // "Saved in ~/Pictures": the folder, with the home directory written "~".
    static std::string SavedIn(const std::string& folder);

private:
    engine::Routine SaveScreen();
    engine::Routine SaveWithoutControls();
    engine::Routine Share();
    engine::Routine ShowSavedBanner();
    void CopyToPictures();
    void MoveControls(bool onScreen);
    void HideOthers(bool hidden);
    bool busy_ = false;
    engine::RoutineHandle banner_;
    // The groups HideOthers faded, with the alpha each had.
    std::vector<std::pair<engine::Ref<engine::CanvasGroup>, float>> hiddenGroups_;
};

}  // namespace menus
