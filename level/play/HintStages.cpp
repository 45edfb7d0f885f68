/*
 * Turns a press on the help button into marks over the board. The press hands the drawn programs
 * to the solver service and raises _searching; Update polls for the answer, commits the stage when
 * one is found and builds its marks, or drops search and marks when a run begins or the drawing
 * changes. Animate then sets colours, scale and the hand's point in the world, and LateUpdate
 * projects the marks onto the canvas layer. IsPuzzle has to hold before the code that reads the
 * level or the simulation runs.
 */
#include "level/play/HintStages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/UiBuilding.h"
#include "level/play/GameManager.h"
#include "level/play/HintKeys.h"
#include "level/play/Hints.h"
#include "puzzle/solver/HintService.h"
#include "world/view/Wumpet.h"

namespace level {

using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetLogic::WumpetOperation;
using engine::PlayerPrefs;

namespace {

constexpr float kTwoPi = 6.2831853f;
// The hand's fingertip in its picture (256 x 256, fingertip at 90, 24 from the top left).
constexpr engine::Vector2 kFingertip{90.0f / 256.0f, 1.0f - 24.0f / 256.0f};
// One loop of stage 2 is built from these: with a take-back cell and three cells it lasts 1.2 + 3
// * 0.5 + 0.9 = 3.6 s, without the take-back 2.4 s.
constexpr float kEraseShowSeconds = 1.2f;
constexpr float kSecondsPerCell = 0.5f;
constexpr float kHoldSeconds = 0.9f;

// 0 to 1 and back, gently, once per period.
float Breath(float clock, float period) {
    // Starts at the middle: with a period of 1.4 s it is 0.5 at time 0, 1 at 0.35 s and 0 at 1.05
    // s.
    return 0.5f + 0.5f * std::sin(kTwoPi * clock / period);
}

// Multiplies, so the alpha set in the tint still counts: 0.5 on a tint of 0.85 gives 0.425.
engine::Color Faded(engine::Color color, float alpha) {
    color.a *= alpha;
    return color;
}

}  // namespace

// Defined here because the header only forward-declares HintService, and the unique_ptr needs the
// full type to destroy it.
HintStages::HintStages() = default;
HintStages::~HintStages() = default;

// False until the simulation and the level exist, which makes it the guard for Drawn and
// WatchRuns: both dereference them unchecked. A level with showAffirmationOnWin is the dialogue
// case.
bool HintStages::IsPuzzle() const {
    const GameManager* manager = gameManager.get();
    return manager && manager->SimulationReady() && manager->currentLoadedLevel &&
           !manager->currentLoadedLevel->showAffirmationOnWin;
}

// Nothing in this class lowers stopsSinceHint, so once the threshold is met the offer lasts
// through the three stages.
bool HintStages::Offered() const {
    const TutorialController* tutorial = tutorialController.get();
    return IsPuzzle() && tutorial && tutorial->shownOnce && stopsSinceHint >= stopsBeforeShowMe;
}

// Describes the happy Wumpets by their starting cells, not their current ones, together with their
// likes and programs. Call it only when IsPuzzle holds.
std::vector<solver::DrawnWumpet> HintStages::Drawn(size_t& selected) const {
    const auto& sim = *gameManager->wumpetController;
    std::vector<const WumpetOperation*> happy;
    for (const WumpetOperation* wumpet : sim.Wumpets())
        if (wumpet->InitialStatus().IsHappy) happy.push_back(wumpet);
    // Sorted by starting x, then y, so (1, 5) comes before (2, 0). The fixed order keeps the key
    // comparable between frames whatever order the simulation lists them in, and selected is an
    // index into this order.
    std::sort(happy.begin(), happy.end(), [](const WumpetOperation* a, const WumpetOperation* b) {
        return std::make_pair(a->InitialX(), a->InitialY()) < std::make_pair(b->InitialX(), b->InitialY());
    });
    const GameManager::Wumpet* view = gameManager->selectedWumpet.get();
    const auto* link = view ? view->GetLogicalLink() : nullptr;
    // Stays 0 when nothing is selected or the selected Wumpet is not a happy one.
    selected = 0;
    std::vector<solver::DrawnWumpet> drawn;
    for (size_t i = 0; i < happy.size(); ++i) {
        const auto& state = happy[i]->Status();
        if (link == happy[i]) selected = i;
        solver::DrawnWumpet entry{happy[i]->InitialX(), happy[i]->InitialY(), {},
                                  state.LikesRocks,     state.LikesTheLost,   state.LikesFire};
        if (state.Program) entry.steps = *state.Program;
        drawn.push_back(std::move(entry));
    }
    return drawn;
}

void HintStages::ShowMe_OnClick() {
    // Offered also vouches for the manager, which is dereferenced from here on.
    if (!Offered() || gameManager->runProgram) return;
    size_t selected = 0;
    const std::vector<solver::DrawnWumpet> drawn = Drawn(selected);
    if (drawn.empty()) return;
    // The stage counts once it shows; a search that finds nothing in time leaves it to be asked again.
    _askedStage = std::min(stage + 1, 3);
    // The previous marks go before the search starts, so an old stage is not on show while the new
    // one is being worked out.
    Clear();
    // Made on the first press and reused, so the level and the time limit are those of that
    // moment.
    if (!_service) {
        solver::SolveOptions options;
        options.timeLimitSeconds = searchSeconds;
        _service = std::make_unique<solver::HintService>(*gameManager->currentLoadedLevel, options);
    }
    // Remembers which drawing the question was about; Update compares the present drawing with it.
    _askedKey = solver::HintService::KeyOf(drawn, selected);
    _service->Request(drawn, selected);
    _searching = true;
    _tryAgainLeft = 0.0f;
    if (tryAgain) tryAgain->SetActive(false);
}

// Finds the end of a run by runProgram going from true to false between two frames, so it has to
// be called once per frame.
void HintStages::WatchRuns() {
    const bool running = gameManager->runProgram;
    if (_wasRunning && !running) {
        const engine::Button* play = gameManager->playProgramButton.get();
        const bool stopped = play && play->gameObject().activeSelf();
        if (stopped) {
            // Stops made before the tutorial was first shown do not count toward the offer.
            if (tutorialController && tutorialController->shownOnce) ++stopsSinceHint;
        } else {
            PlayerPrefs::SetInt(HintStageAtWinKey(gameManager->currentLoadedLevel->mapName), highestStage);
        }
    }
    _wasRunning = running;
}

void HintStages::Update() {
    // Comes before Offered, so the stop that reaches the threshold brings up the button in the
    // same frame.
    if (IsPuzzle()) WatchRuns();
    const bool offered = Offered();
    if (showMeButton && showMeButton->gameObject().activeSelf() != offered)
        showMeButton->gameObject().SetActive(offered);
    if (!IsPuzzle()) return;
    // Unscaled, because runs ease the global time scale and the marks and the countdown should
    // keep their own pace.
    const float dt = engine::Time::unscaledDeltaTime();
    _clock += dt;
    if (_tryAgainLeft > 0.0f) {
        _tryAgainLeft -= dt;
        if (_tryAgainLeft <= 0.0f && tryAgain) tryAgain->SetActive(false);
    }
    // The help is for drawing: a run, or any edit, puts it away.
    if ((_searching || _hint) && gameManager->runProgram) {
        if (_service) _service->Cancel();
        _searching = false;
        Clear();
    } else if (_searching || _hint) {
        size_t selected = 0;
        // Rebuilt in each frame while a search or a hint is live, so editing code need not notify
        // this class.
        if (solver::HintService::KeyOf(Drawn(selected), selected) != _askedKey) {
            if (_service) _service->Cancel();
            _searching = false;
            Clear();
        }
    }
    // Comes after the checks above: a search they dropped has cleared _searching, so its answer is
    // not taken up.
    if (_searching && _service) {
        if (std::optional<solver::Hint> answer = _service->Poll()) {
            _searching = false;
            if (answer->outcome == solver::Hint::Outcome::Found) {
                // Set before ShowDots and Present, which both read it. A further press at stage 3
                // stays at 3 and still adds to that stage's stored count.
                stage = _askedStage;
                highestStage = std::max(highestStage, stage);
                const std::string& level = gameManager->currentLoadedLevel->mapName;
                PlayerPrefs::SetInt(HintStageKey(level, stage),
                                    PlayerPrefs::GetInt(HintStageKey(level, stage), 0) + 1);
                ShowDots();
                Present(*answer);
            } else {
                engine::Log::Info("Hint: no answer in time for " + gameManager->currentLoadedLevel->mapName);
                // Stage and dots stay as they were, so the next press asks for the same stage
                // again.
                _tryAgainLeft = tryAgainSeconds;
                if (tryAgain) tryAgain->SetActive(true);
            }
        }
    }
    if (thinking) {
        if (thinking->gameObject().activeSelf() != _searching) thinking->gameObject().SetActive(_searching);
        // 270 degrees per second, a full turn in about 1.33 s.
        thinking->SetLocalEulerAngles({0.0f, 0.0f, -_clock * 270.0f});
    }
    Animate();
}

// Stage 2 lights dots 0 and 1 and dims the third.
void HintStages::ShowDots() {
    for (size_t i = 0; i < stageDots.size(); ++i)
        if (engine::Image* dot = stageDots[i].get())
            dot->color = static_cast<int32_t>(i) < stage ? pulseColor : dotOffColor;
}

// Marks hold just references, so their scene objects must be destroyed here. The stage and a
// running search are left alone.
void HintStages::Clear() {
    for (Mark& mark : _marks)
        if (engine::Image* image = mark.image.get()) engine::Destroy(&image->gameObject());
    _marks.clear();
    _hint.reset();
}

// Needs marksLayer, which Present checks. Rings take markSize and the small dots 0.6 of it, 90
// with the default 150.
void HintStages::AddMark(Position cell, Kind kind) {
    const bool hand = kind == Kind::Hand;
    const bool ring = kind == Kind::Pulse || kind == Kind::TakeBack;
    const float size = hand ? handSize : ring ? markSize : markSize * 0.6f;
    // Anchored to the layer's bottom left corner, as Place expects. The hand's pivot is its
    // fingertip, so the fingertip and not the picture's centre lands on the cell.
    engine::GameObject* object =
        engine::ui::Element(*marksLayer, "HintMark",
                            {.anchorMin = {0.0f, 0.0f},
                             .anchorMax = {0.0f, 0.0f},
                             .pivot = hand ? kFingertip : engine::Vector2{0.5f, 0.5f},
                             .size = {size, size}});
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = hand ? handSprite : ring ? ringSprite : dotSprite;
    image->color = hand ? handColor : kind == Kind::TakeBack ? eraseColor : ring ? pulseColor : traceColor;
    // Otherwise the marks would catch the clicks meant for the board beneath them.
    image->raycastTarget = false;
    _marks.push_back(Mark{image, cell, kind, Above(cell)});
}

// The argument must not refer to _hint, which Clear empties before the copy is made.
void HintStages::Present(const solver::Hint& hint) {
    Clear();
    _hint = hint;
    // Starts the loop from its beginning, so the take-back cell is seen before the hand moves.
    _clock = 0.0f;
    if (!marksLayer) return;
    size_t selected = 0;
    const bool several = Drawn(selected).size() > 1;
    if (stage == 1) {
        for (const auto* cells : {&hint.lostSouls, &hint.portals, &hint.neededItems})
            for (const Position& cell : *cells) AddMark(cell, Kind::Pulse);
    } else if (stage == 2) {
        // Added in path order; Animate counts footprints in this order to time them.
        for (size_t i = 0; i < ShownCells(); ++i) AddMark(hint.nextCells[i], Kind::Footprint);
        if (hint.cutBack) AddMark(hint.resumeFrom, Kind::TakeBack);
        AddMark(hint.resumeFrom, Kind::Hand);
    } else {
        for (const Position& cell : hint.wholePath) AddMark(cell, Kind::Trace);
    }
    // Applies in each stage, since with two or more happy Wumpets the marks alone do not tell
    // whose program is meant.
    if (several) AddMark(hint.wumpet, Kind::Pulse);
}

// With five next cells and handCells at 3 this gives 3; a handCells of 0 still shows one cell.
size_t HintStages::ShownCells() const {
    return _hint ? std::min(_hint->nextCells.size(), static_cast<size_t>(std::max(handCells, 1))) : 0;
}

engine::Vector3 HintStages::Above(Position cell) const {
    return gameManager->GetAboveTilePositionFromCoord(cell[0], cell[1]);
}

// Stage 1 and the named Wumpet breathe; stage 2 plays the take-back cell, then the hand over the next
// cells leaving footprints; stage 3 lies still.
void HintStages::Animate() {
    if (!_hint) return;
    const solver::Hint& hint = *_hint;
    const float breath = Breath(_clock, 1.4f);
    const size_t shown = ShownCells();
    const float eraseTime = hint.cutBack ? kEraseShowSeconds : 0.0f;
    // The hold time keeps the cycle above zero even with no cells to show, so fmod is always
    // defined.
    const float cycle = eraseTime + kSecondsPerCell * static_cast<float>(shown) + kHoldSeconds;
    const float t = std::fmod(_clock, cycle);
    // Cells covered so far, held at 0 during the take-back and at shown during the hold. With a
    // take-back and three cells, t = 2.45 gives (2.45 - 1.2) / 0.5 = 2.5: the hand is halfway from
    // nextCells[1] to nextCells[2].
    const float travelled = std::clamp((t - eraseTime) / kSecondsPerCell, 0.0f, static_cast<float>(shown));
    size_t footprint = 0;
    for (Mark& mark : _marks) {
        engine::Image* image = mark.image.get();
        if (!image) continue;
        switch (mark.kind) {
            case Kind::Pulse: {
                // Swings between 0.88 and 1.12 of the mark's size.
                const float grow = 0.88f + 0.24f * breath;
                image->transform().SetLocalScale({grow, grow, 1.0f});
                image->color = Faded(pulseColor, 0.55f + 0.45f * breath);
                break;
            }
            case Kind::TakeBack:
                image->color = Faded(eraseColor, t < eraseTime ? 0.6f + 0.4f * breath : 0.35f);
                break;
            case Kind::Footprint:
                // Each appears as the hand passes it.
                image->color = Faded(traceColor, travelled > static_cast<float>(footprint) ? 1.6f : 0.0f);
                // Counts footprints alone, so other marks in the list do not shift their timing.
                ++footprint;
                break;
            case Kind::Trace:
                break;
            case Kind::Hand: {
                // Waits, faint, on the take-back cell while that shows, then goes cell by cell.
                const auto whole = static_cast<size_t>(travelled);
                const float part = travelled - static_cast<float>(whole);
                // The first leg starts at resumeFrom. At the end whole equals shown, and the next
                // line then makes both ends the same cell, so the hand rests there and no index
                // passes the shown cells.
                const Position from = whole == 0 ? hint.resumeFrom : hint.nextCells[whole - 1];
                const Position to = whole < shown ? hint.nextCells[whole] : from;
                mark.world = engine::Vector3::Lerp(Above(from), Above(to), part);
                image->color = Faded(handColor, t < eraseTime ? 0.5f : 1.0f);
                break;
            }
        }
    }
}

// Leaves the mark where it was when the image, the camera or the canvas is missing, or the point
// cannot be converted.
void HintStages::Place(const Mark& mark) const {
    engine::Image* image = mark.image.get();
    engine::Camera* camera = engine::Camera::main();
    engine::Canvas* root = marksLayer ? engine::RootCanvasOf(*marksLayer) : nullptr;
    if (!image || !camera || !root) return;
    const engine::Vector3 screen =
        camera->WorldToScreenPoint(mark.kind == Kind::Hand ? mark.world : Above(mark.cell));
    engine::Vector2 local;
    if (!engine::ScreenToLocal(*marksLayer, *root, {screen.x, screen.y}, local)) return;
    auto& place = static_cast<engine::RectTransform&>(image->transform());
    const engine::Rect area = marksLayer->rect();
    // Local coordinates become offsets from the layer's corner, where the marks are anchored: with
    // area.x at -960, a local x of 0 becomes 960.
    place.SetAnchoredPosition({local.x - area.x, local.y - area.y});
}

// Projected anew in each frame, after Animate has moved the hand, so the marks stay on their cells
// when the camera moves.
void HintStages::LateUpdate() {
    for (const Mark& mark : _marks) Place(mark);
}

}  // namespace level
