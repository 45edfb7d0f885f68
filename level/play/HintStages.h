#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/solver/Hint.h"

namespace solver {
class HintService;
}

namespace level {

class GameManager;
class TutorialController;

// The second layer of help, after the level's own hint: once the hint has been read and the child has
// run and stopped the level twice more without a win, a "show me" button beside the hint button offers
// three stages, one more per press. Stage 1 pulses what matters (the lost souls, the portals, what the
// win must pick up, and with several happy Wumpets the one whose program must change); stage 2 has the
// ghost hand of the how-to slides trace the next cells of the selected Wumpet's winning path (first
// showing, in the erase tint, the cell to take the path back to); stage 3 lays the whole path down
// faintly for the child to trace. It never draws for the child. The answer comes from the solver's hint
// search on its own thread; an edit drops it, and when none comes in time the button says "try again".
// A dialogue level shows none of this.
class HintStages : public engine::Component {
public:
    // Settings.
    engine::Ref<GameManager> gameManager;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<engine::Button> showMeButton;
    // One per stage, lit as the stages are used.
    std::vector<engine::Ref<engine::Image>> stageDots;
    // Turns on the button while the search runs.
    engine::Ref<engine::RectTransform> thinking;
    // Shown for a while when no answer came in time.
    engine::Ref<engine::GameObject> tryAgain;
    // A full-screen layer under the HUD that holds the marks.
    engine::Ref<engine::RectTransform> marksLayer;
    std::shared_ptr<engine::Sprite> ringSprite;
    std::shared_ptr<engine::Sprite> dotSprite;
    std::shared_ptr<engine::Sprite> handSprite;
    engine::Color pulseColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color eraseColor{1.0f, 0.4f, 0.35f, 0.95f};
    engine::Color traceColor{1.0f, 0.88f, 0.4f, 0.75f};
    engine::Color handColor{1.0f, 1.0f, 1.0f, 0.85f};
    engine::Color dotOffColor{1.0f, 1.0f, 1.0f, 0.35f};
    int32_t stopsBeforeShowMe = 2;
    int32_t handCells = 3;
    float searchSeconds = 2.0f;
    float tryAgainSeconds = 2.5f;
    // Of a mark, in pixels of the canvas.
    float markSize = 150.0f;
    float handSize = 170.0f;

    // Run-time.
    int32_t stage = 0;
    int32_t highestStage = 0;
    int32_t stopsSinceHint = 0;

    HintStages();
    ~HintStages() override;

    void Update() override;
    void LateUpdate() override;
    void ShowMe_OnClick();

    // What is shown; for tests.
    bool Offered() const;
    bool Searching() const { return _searching; }
    bool Showing() const { return _hint.has_value(); }
    // The hint on show; an empty one when none is.
    solver::Hint ShownHint() const { return _hint.value_or(solver::Hint{}); }

private:
    // A pulse round what matters, the take-back cell in the erase tint, a footprint the hand leaves, a
    // cell of the whole path, the hand.
    enum class Kind { Pulse, TakeBack, Footprint, Trace, Hand };
    struct Mark {
        engine::Ref<engine::Image> image;
        Assets::Scripts::WumpetCommon::Position cell{};
        Kind kind = Kind::Pulse;
        // The hand's place between cells.
        engine::Vector3 world{};
    };

    bool IsPuzzle() const;
    std::vector<solver::DrawnWumpet> Drawn(size_t& selected) const;
    void WatchRuns();
    void Clear();
    void Present(const solver::Hint& hint);
    void Animate();
    void AddMark(Assets::Scripts::WumpetCommon::Position cell, Kind kind);
    // The cells the hand goes over.
    size_t ShownCells() const;
    engine::Vector3 Above(Assets::Scripts::WumpetCommon::Position cell) const;
    void Place(const Mark& mark) const;
    void ShowDots();

    std::unique_ptr<solver::HintService> _service;
    std::optional<solver::Hint> _hint;
    std::string _askedKey;
    int32_t _askedStage = 0;
    bool _searching = false;
    bool _wasRunning = false;
    float _tryAgainLeft = 0.0f;
    float _clock = 0.0f;
    std::vector<Mark> _marks;
};

}  // namespace level
