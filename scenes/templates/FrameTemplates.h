#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiBuilding.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace menus {
class AffirmationUI;
class AudioManager;
class FaderPanel;
class MusicButton;
class ReadAloudToggle;
class SpeakerButton;
class WinPanel;
}  // namespace menus

// Builders of the pieces that frame a level and every scene change, for the scene builders: each makes
// its objects on a canvas of the 1920 x 1080 reference size (see engine/ui/UiBuilding.h) and answers
// the component. And the templates of the two shared players.
namespace scenes::templates {

inline constexpr const char* kMusicBox = "MusicBox";
inline constexpr const char* kSoundPlayer = "Templates/SoundPlayer";

// Registers "MusicBox" (the music player with the game's playlists) and the sound-effect player.
void RegisterFrameTemplates();

// The scene's fader on a canvas of its own above everything ("FaderCanvas", sorting order 100), black and
// blocking touches until the scene fades it in. With `titleCard` it has the level's title card.
menus::FaderPanel* BuildFaderPanel(bool titleCard);

// The win panel, hidden until shown, with the skill buttons and the three controls "NextButton",
// "ReplayButton" and "MenuButton" (their clicks are the caller's to bind).
struct WinPanelParts {
    menus::WinPanel* panel = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* replayButton = nullptr;
    engine::Button* menuButton = nullptr;
};
WinPanelParts BuildWinPanel(engine::Transform& canvas);

// The dialogue of dialogue levels, hidden until it starts, with "Response1Button" and "Response2Button"
// bound to the dialogue and the confirmation box for leaving the game to open `linkAddress`. The caller
// sets `afterAffirmation` and `fader` on the answer.
menus::AffirmationUI* BuildAffirmationUI(engine::Transform& canvas, const std::string& linkAddress);

// The music button ("MusicButton", 140 x 140, at the given corner offset from the top right) and the
// "MusicText" label that shows what plays, below it.
menus::MusicButton* BuildMusicButton(engine::Transform& canvas);
// A speaker button at `place` that reads text() aloud when pressed; shown only while there are voices.
menus::SpeakerButton* BuildSpeakerButton(engine::Transform& parent, const std::string& name,
                                         const engine::ui::Place& place, std::function<std::string()> text);
// The title screen's read-aloud switch, under the music button.
menus::ReadAloudToggle* BuildReadAloudToggle(engine::Transform& canvas);

// Makes sure the sound-effect player exists (one for the whole run) and answers it.
menus::AudioManager* EnsureSoundPlayer();

}  // namespace scenes::templates
