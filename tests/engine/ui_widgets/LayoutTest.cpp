/*
 * Checks where a grid layout, a canvas scaler and a scroll view put their rectangles, against
 * numbers worked out by hand. The grid and scaler tests change settings, run the layout explicitly
 * and then measure with ScreenBounds. The scroll tests that involve motion set a position, a
 * velocity or a drag and let frames run, since the movement is spread over time. The scroll
 * fixture extends the layout one with a tall content rectangle inside a shorter view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

class LayoutTest : public testing::UiFixture {
protected:
    static RectTransform& RectOf(GameObject* object) {
        // The cast is unchecked, so the object must have been created with a RectTransform, as Box
        // does.
        return static_cast<RectTransform&>(object->transform());
    }
};

TEST_F(LayoutTest, GridPlacesCellsFromTheStartCorner) {
    using G = GridLayoutGroup;
    // Inside the padding the grid is 320 x 280, and three columns take 3 * 100 + 2 * 10 = 320, an
    // exact fit. Neighbouring columns start 110 apart and rows 60 apart. For the centred case, two
    // columns are 210 wide and three rows 170 high, so the first cell is at 10 + (320 - 210) / 2 =
    // 65 across and 10 + (280 - 170) / 2 = 65 down.
    struct Case {
        const char* name;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        TextAnchor alignment;
        // Top-left corners of the five cells, from the grid's top-left corner (y downward).
        std::vector<Vector2> expected;
    };
    // A 340 x 300 grid, padding 10 all round, cells 100 x 50, spacing 10: three columns fit.
    const Case cases[] = {
        {"rows from the upper left",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {{10, 10}, {120, 10}, {230, 10}, {10, 70}, {120, 70}}},
        {"rows from the upper right",
         G::Corner::UpperRight,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {{230, 10}, {120, 10}, {10, 10}, {230, 70}, {120, 70}}},
        {"rows from the lower left",
         G::Corner::LowerLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {{10, 70}, {120, 70}, {230, 70}, {10, 10}, {120, 10}}},
        {"columns first",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::FixedRowCount,
         TextAnchor::UpperLeft,
         {{10, 10}, {10, 70}, {120, 10}, {120, 70}, {230, 10}}},
        {"two columns, centred",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         TextAnchor::MiddleCenter,
         {{65, 65}, {175, 65}, {65, 125}, {175, 125}, {65, 185}}},
    };
    for (const Case& c : cases) {
        GameObject* gridObject = Box("grid", {640, 360}, {340, 300});
        auto* grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->padding = RectOffset{10, 10, 10, 10};
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        // Counts only for the two fixed constraints; the Flexible cases still get three columns.
        grid->constraintCount = 2;
        grid->childAlignment = c.alignment;
        std::vector<GameObject*> cells;
        for (int k = 0; k < 6; ++k) cells.push_back(Box("cell", {0, 0}, {10, 10}, gridObject));
        // Six cells are made and the third is switched off, so the grid has to close the gap and
        // not leave a hole. It is erased from the list too, to keep the indexes in step with
        // expected.
        cells[2]->SetActive(false);
        cells.erase(cells.begin() + 2);
        grid->SetLayout();
        const Rect area = ScreenBounds(RectOf(gridObject), *canvas);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const Rect cell = ScreenBounds(RectOf(cells[k]), *canvas);
            // Screen y grows upward, so the distance down from the top is the grid's yMax minus
            // the cell's yMax.
            const Vector2 fromTopLeft(cell.xMin() - area.xMin(), area.yMax() - cell.yMax());
            EXPECT_NEAR(fromTopLeft.x, c.expected[k].x, 0.01f) << c.name << " cell " << k;
            EXPECT_NEAR(fromTopLeft.y, c.expected[k].y, 0.01f) << c.name << " cell " << k;
            // The cells were made 10 x 10, so this size can only come from the grid's cellSize.
            EXPECT_EQ(cell.size(), Vector2(100, 50)) << c.name;
        }
        DestroyImmediate(gridObject);
    }
}

TEST_F(LayoutTest, ScalerFitsTheReferenceResolutionToTheWindow) {
    // A match of 0 follows the width and 1 the height. At 0.5 and 2560 x 360 the ratios are 2 and
    // 0.5, and the expected 1 is their geometric mean; a plain average would give 1.25.
    struct Case {
        float match;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {0.0f, 2560, 1440, 2.0f}, {1.0f, 1280, 1440, 2.0f}, {0.0f, 1280, 1440, 1.0f},
        {0.5f, 2560, 360, 1.0f},  {0.5f, 640, 360, 0.5f},
    };
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    GameObject* corner = Box("corner", {0, 0}, {100, 100});
    auto& rect = RectOf(corner);
    // With anchors and pivot all at the top right, a zero position puts the rectangle's corner
    // exactly on the canvas corner.
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({0, 0});
    for (const Case& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        // The scale is worked out during layout, so the match value has to be set before this
        // call.
        LayoutCanvases(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4f) << c.width << "x" << c.height;
        const Rect r = ScreenBounds(rect, *canvas);
        // Anchored to the top-right corner whatever the window, and scaled with it.
        EXPECT_NEAR(r.xMax(), static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(r.yMax(), static_cast<float>(c.height), 0.01f);
        EXPECT_NEAR(r.width, 100.0f * c.scale, 0.01f);
    }
}

class ScrollRectTest : public LayoutTest {
protected:
    ScrollRectTest() {
        GameObject* view = Box("view", {640, 360}, {400, 400});
        content = &RectOf(Box("content", {640, 360}, {400, 2000}, view));
        // Anchoring top to top makes the anchored y the distance scrolled: 0 shows the top, and
        // 2000 - 400 = 1600 shows the bottom. The position is set last because Box placed the
        // content with its earlier anchors.
        content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>([&](ScrollRect& s) {
            s.content = Ref<RectTransform>(content);
            s.horizontal = false;
        });
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, InertiaDecaysByTheDecelerationRatePerSecond) {
    SetFrameStep(0.01);
    // Starts well inside the range. At 1000 per second and slowing, the first second covers less
    // than 1000, so the content stays below 1500 and the elastic pull at 1600 cannot disturb the
    // figures.
    content->SetAnchoredPosition({0, 500});
    scroll->SetVelocity({0, 1000});
    RunSeconds(1.0);
    // Each frame keeps rate^dt of the speed, so a second keeps the rate, whatever the frame length.
    EXPECT_NEAR(scroll->velocity().y, 1000.0f * scroll->decelerationRate, 15.0f);
    const float travelled = content->anchoredPosition().y - 500.0f;
    // The speed after t seconds is 1000 * rate^t, and this is its integral from 0 to 1. The frames
    // add up small steps instead, hence the tolerance of 10 on the distance.
    const float expected = 1000.0f * (1.0f - scroll->decelerationRate) / -std::log(scroll->decelerationRate);
    EXPECT_NEAR(travelled, expected, 10.0f);
    RunSeconds(5.0);
    EXPECT_EQ(scroll->velocity(), Vector2::zero) << "the glide ends below one unit per second";
}

TEST_F(ScrollRectTest, ReleasedDragGlidesOn) {
    // Moves up 20 pixels a frame, inside the view. Dragging up from the top raises the anchored y
    // into the range, so the later motion is a glide and not a spring back.
    Drag({640, 300}, {640, 420}, 6);
    EXPECT_GT(scroll->velocity().y, 100.0f);
    const float atRelease = content->anchoredPosition().y;
    RunFrames(10);
    EXPECT_GT(content->anchoredPosition().y, atRelease);
}

TEST_F(ScrollRectTest, ElasticSpringsBackAndClampedNeverLeaves) {
    content->SetAnchoredPosition({0, -150});
    RunSeconds(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f) << "pulled down past the top, springs back";

    // This is 200 past the lower end at 1600, so the spring has to pull the other way.
    content->SetAnchoredPosition({0, 1800});
    RunSeconds(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 1600.0f, 0.5f) << "past the bottom end";

    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({0, -5000});
    RunFrames(1);
    EXPECT_GE(content->anchoredPosition().y, -0.001f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(content->anchoredPosition().y, 1600.0f, 0.01f);
    // A quarter of the way up from the bottom, which is an anchored y of 0.75 * 1600 = 1200.
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace engine
