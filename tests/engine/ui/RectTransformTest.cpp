/*
 * Checks the arithmetic that ties a rectangle's anchors, pivot, size delta and anchored position
 * to its local position and size. Each test builds a small tree under a canvas of known size,
 * changes one or two properties and compares what is read back with figures worked out by hand.
 * The rule behind them is that the anchors mark a point or a span in the parent's rectangle, the
 * anchored position runs from there to the pivot, and the size delta is added to the span. The
 * last test goes through the ui helpers that set all of these in one call.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiBuilding.h"

namespace engine {
namespace {

class RectTransformTest : public testing::HeadlessFixture {
protected:
    // The object is created with a RectTransform as its transform, so the cast finds one. Nothing
    // else is set, and the tests rely on the defaults: a size of 100 x 100, with pivot and anchors
    // in the middle.
    RectTransform* MakeRect(const char* name, RectTransform* parent = nullptr) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        auto* rect = dynamic_cast<RectTransform*>(&go->transform());
        if (parent != nullptr) rect->SetParent(parent, false);
        return rect;
    }
};

TEST_F(RectTransformTest, AnchoredPositionIsMeasuredFromTheAnchorsInTheParent) {
    RectTransform* canvas = MakeRect("canvas");
    canvas->SetSizeDelta(Vector2(200, 100));
    RectTransform* corner = MakeRect("corner", canvas);
    corner->SetAnchors(Vector2(1, 1), Vector2(1, 1));
    corner->SetPivot(Vector2(1, 1));
    corner->SetAnchoredPosition(Vector2(-10, -10));

    // The canvas is centred on its pivot, so its top right corner is (100, 50) in its own space,
    // and 10 less each way gives (90, 40).
    EXPECT_EQ(corner->localPosition(), Vector3(90, 40, 0));
    // A rectangle is given relative to its own pivot. With the pivot at (1, 1) the default 100 x
    // 100 lies wholly to the left and below.
    EXPECT_EQ(corner->rect(), Rect(-100, -100, 100, 100));

    // Moving the transform moves the rectangle: both read the same position.
    corner->SetLocalPosition(Vector3(50, 0, 3));
    // The same sum backwards: 50 - 100 and 0 - 50. Depth has no anchor, so the 3 passes through
    // unchanged.
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-50, -50));
    EXPECT_EQ(corner->anchoredPosition3D(), Vector3(-50, -50, 3));
}

TEST_F(RectTransformTest, StretchedAnchorsSizeTheRectFromTheParent) {
    RectTransform* canvas = MakeRect("canvas");
    canvas->SetSizeDelta(Vector2(200, 100));
    RectTransform* panel = MakeRect("panel", canvas);
    panel->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    panel->SetSizeDelta(Vector2(-20, -20));
    // The anchors span the whole parent, so the size is 200 - 20 by 100 - 20.
    EXPECT_EQ(panel->size(), Vector2(180, 80));

    panel->SetSize(Vector2(100, 50));
    // SetSize takes the size wanted and solves for the delta: 100 - 200 and 50 - 100. The anchors
    // stay as they are.
    EXPECT_EQ(panel->sizeDelta(), Vector2(-100, -50));
    EXPECT_EQ(panel->size(), Vector2(100, 50));
}

TEST_F(RectTransformTest, ChangingPivotOrAnchorsKeepsTheAnchoredPosition) {
    RectTransform* canvas = MakeRect("canvas");
    canvas->SetSizeDelta(Vector2(200, 100));
    RectTransform* bar = MakeRect("bar", canvas);
    bar->SetAnchors(Vector2(0, 0), Vector2(1, 0));
    bar->SetAnchoredPosition(Vector2(5, 5));
    // The horizontal span runs from -100 to 100 and the pivot's 0.5 picks its middle, so the bar
    // starts at (5, -45).
    const Vector3 before = bar->localPosition();

    bar->SetPivot(Vector2(0, 0));
    EXPECT_EQ(bar->anchoredPosition(), Vector2(5, 5));
    // With stretched anchors the reference point slides with the pivot.
    EXPECT_EQ(bar->localPosition(), before - Vector3(100, 0, 0));

    // Collapsing the span to a point moves the reference, yet the offset from it must still read
    // (5, 5).
    bar->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
    EXPECT_EQ(bar->anchoredPosition(), Vector2(5, 5));
}

// A window with a close button in its corner, a centred label and a stretched inner frame with its own
// corner mark: whichever way the window's rectangle changes, each keeps its place on its anchors.
TEST_F(RectTransformTest, AnchoredChildrenFollowTheirParentsNewRectangle) {
    struct Change {
        const char* what;
        void (*apply)(RectTransform& window);
    };
    // Each change leaves a different window rectangle: 400 x 300 and 60 x 40 about the centre, 200
    // x 100 hanging right and down from its top left corner, and 1200 x 900, the canvas's 1000 x
    // 800 plus the old size delta.
    const Change changes[] = {
        {"a new size", [](RectTransform& w) { w.SetSizeDelta(Vector2(400, 300)); }},
        {"a new size from SetSize", [](RectTransform& w) { w.SetSize(Vector2(60, 40)); }},
        {"a new pivot", [](RectTransform& w) { w.SetPivot(Vector2(0, 1)); }},
        {"stretched anchors", [](RectTransform& w) { w.SetAnchors(Vector2(0, 0), Vector2(1, 1)); }},
    };
    // The tree is built afresh for each change, so every one starts from the same 200 x 100 window
    // and none inherits the one before.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        RectTransform* canvas = MakeRect("canvas");
        canvas->SetSizeDelta(Vector2(1000, 800));
        RectTransform* window = MakeRect("window", canvas);
        window->SetSizeDelta(Vector2(200, 100));
        RectTransform* close = MakeRect("close", window);
        close->SetAnchors(Vector2(1, 1), Vector2(1, 1));
        close->SetPivot(Vector2(1, 1));
        close->SetSizeDelta(Vector2(20, 20));
        close->SetAnchoredPosition(Vector2(-5, -5));
        RectTransform* label = MakeRect("label", window);
        label->SetAnchoredPosition(Vector2(0, 10));
        RectTransform* frame = MakeRect("frame", window);
        frame->SetAnchors(Vector2(0, 0), Vector2(1, 1));
        frame->SetSizeDelta(Vector2(-10, -10));
        RectTransform* mark = MakeRect("mark", frame);
        mark->SetAnchors(Vector2(0, 0), Vector2(0, 0));
        mark->SetPivot(Vector2(0, 0));
        mark->SetAnchoredPosition(Vector2(2, 3));

        // The children are placed before this call and not touched after it, so their new
        // positions can come only from the window's change.
        change.apply(*window);
        // With the pivot at (0, 1) this is (0, -100, 200, 100), which puts the close button at
        // (195, -5) and the label at (100, -40).
        const Rect area = window->rect();
        const Rect inner = frame->rect();
        // In the window's own space: the close button's corner on the window's corner, less its offset.
        EXPECT_EQ(Vector2(close->localPosition().x, close->localPosition().y),
                  Vector2(area.x + area.width - 5, area.y + area.height - 5));
        EXPECT_EQ(Vector2(label->localPosition().x, label->localPosition().y),
                  Vector2(area.x + area.width / 2, area.y + area.height / 2 + 10));
        EXPECT_EQ(frame->anchoredPosition(), Vector2(0, 0));
        // The mark is two levels down: it moves only if the frame's new size is passed on to its
        // own children. At 400 x 300 the frame is 390 x 290 and the mark stands at (-193, -142).
        EXPECT_EQ(Vector2(mark->localPosition().x, mark->localPosition().y),
                  Vector2(inner.x + 2, inner.y + 3));
        EXPECT_EQ(close->anchoredPosition(), Vector2(-5, -5));
        Destroy(&canvas->gameObject());
    }
}

TEST_F(RectTransformTest, WithoutAParentRectTheAnchoredPositionIsTheLocalOne) {
    RectTransform* root = MakeRect("root");
    root->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    root->SetAnchoredPosition(Vector2(3, 4));
    EXPECT_EQ(root->localPosition(), Vector3(3, 4, 0));
    // With no parent there is no span to add, so stretched anchors leave just the default size
    // delta.
    EXPECT_EQ(root->size(), Vector2(100, 100));
}

TEST_F(RectTransformTest, AnElementIsLaidOutInOneCall) {
    GameObject* canvas = ui::RootElement("Canvas", {.size = {200, 100}});
    GameObject* button = ui::Element(canvas->transform(), "Play",
                                     {.anchorMin = {0.5f, 0},
                                      .anchorMax = {0.5f, 0},
                                      .pivot = {0.5f, 0},
                                      .position = {0, 10},
                                      .size = {80, 20}});
    GameObject* panel = ui::Element(canvas->transform(), "Panel", ui::Fill(5));

    RectTransform& play = ui::RectOf(*button);
    EXPECT_EQ(play.parent(), &canvas->transform());
    EXPECT_EQ(play.anchoredPosition(), Vector2(0, 10));
    // The anchor is the middle of the canvas's bottom edge, (0, -50), and the position lifts the
    // pivot by 10.
    EXPECT_EQ(play.localPosition(), Vector3(0, -40, 0));
    EXPECT_EQ(play.rect(), Rect(-40, 0, 80, 20));
    // Fill(5) leaves a margin of 5 on all four sides, so 10 comes off each dimension.
    EXPECT_EQ(ui::RectOf(*panel).size(), Vector2(190, 90));
}

}  // namespace
}  // namespace engine
