/*
 * Checks UI geometry and text code against numbers worked out by hand. Image shapes go through
 * BuildImageMesh, and the fill tests judge the mesh by total area and sample points, so triangle
 * order does not matter there. Text goes through the rich text parser and LayoutText with made-up
 * font metrics, so breaks, alignment and caret places follow from character counts. The cache
 * tests tell a reused layout from a new one by counting measured characters, and the last test
 * covers UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextLayoutCache.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Takes the absolute area of each triangle, so winding does not matter. Overlapping triangles
// count twice, which makes a mesh that draws some region twice come out too large.
float MeshArea(const UIMesh& mesh) {
    float area = 0.0f;
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const Vector2 a = mesh.vertices[mesh.indices[k]].position;
        const Vector2 b = mesh.vertices[mesh.indices[k + 1]].position;
        const Vector2 c = mesh.vertices[mesh.indices[k + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Whether some triangle of the mesh covers the point (strictly inside).
bool Covers(const UIMesh& mesh, Vector2 p) {
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const Vector2 a = mesh.vertices[mesh.indices[k]].position;
        const Vector2 b = mesh.vertices[mesh.indices[k + 1]].position;
        const Vector2 c = mesh.vertices[mesh.indices[k + 2]].position;
        // Each value tells on which side of one edge the point lies, going round the triangle in
        // one direction. Equal signs mean inside for either winding. A point on an edge gives zero
        // and counts as uncovered, so sample points must stay off the seams.
        const float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
        const float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
        const float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return true;
    }
    return false;
}

// What origin means depends on the method: in the cases below, 0 is the bottom for Radial360,
// Radial180 and Vertical but the bottom-left corner for Radial90.
ImageShape Filled(Image::FillMethod method, int origin, bool clockwise, float amount) {
    ImageShape shape;
    shape.rect = Rect(0, 0, 200, 100);
    shape.type = Image::Type::Filled;
    shape.fillMethod = method;
    shape.fillOrigin = origin;
    shape.fillClockwise = clockwise;
    shape.fillAmount = amount;
    return shape;
}

// Expected areas are the clamped fill amount times 20000. An eighth clockwise from the bottom
// middle (100, 0) sweeps to the corner (0, 0), which with the centre (100, 50) makes a triangle of
// 100 x 50 / 2 = 2500.
TEST(ImageGeometry, RadialFillCoversItsShareOfTheRectangle) {
    using F = Image::FillMethod;
    struct Case {
        const char* name;
        ImageShape shape;
        float area;
        std::vector<Vector2> inside;
        std::vector<Vector2> outside;
    };
    // A 200 x 100 rectangle; angles are taken in its own proportions.
    const Case cases[] = {
        {"360 from the bottom, clockwise, a quarter",
         Filled(F::Radial360, 0, true, 0.25f),
         5000.0f,
         {{60, 20}, {20, 40}},
         {{140, 20}, {60, 80}}},
        {"360 from the bottom, counter-clockwise, a quarter",
         Filled(F::Radial360, 0, false, 0.25f),
         5000.0f,
         {{140, 20}, {180, 40}},
         {{60, 20}}},
        {"360 from the top, clockwise, three quarters",
         Filled(F::Radial360, 2, true, 0.75f),
         15000.0f,
         {{140, 80}, {140, 20}, {60, 20}},
         {{60, 80}}},
        {"360, an eighth reaches the corner",
         Filled(F::Radial360, 0, true, 0.125f),
         2500.0f,
         {{60, 5}},
         {{20, 60}}},
        {"90 from the bottom-left, half",
         Filled(F::Radial90, 0, true, 0.5f),
         10000.0f,
         {{20, 80}},
         {{180, 20}}},
        {"180 from the bottom, counter-clockwise, half",
         Filled(F::Radial180, 0, false, 0.5f),
         10000.0f,
         {{180, 50}},
         {{20, 50}}},
        {"horizontal from the right",
         Filled(F::Horizontal, 1, true, 0.3f),
         6000.0f,
         {{190, 50}},
         {{100, 50}}},
        {"vertical from the bottom", Filled(F::Vertical, 0, true, 0.5f), 10000.0f, {{100, 20}}, {{100, 70}}},
        {"full", Filled(F::Radial360, 0, true, 1.0f), 20000.0f, {{1, 1}, {199, 99}}, {}},
        {"empty", Filled(F::Radial360, 0, true, 0.0f), 0.0f, {}, {{100, 50}}},
        {"over-full clamps", Filled(F::Radial360, 0, true, 1.5f), 20000.0f, {}, {}},
    };
    for (const Case& c : cases) {
        UIMesh mesh;
        BuildImageMesh(c.shape, mesh);
        EXPECT_NEAR(MeshArea(mesh), c.area, 1.0f) << c.name;
        for (Vector2 p : c.inside) EXPECT_TRUE(Covers(mesh, p)) << c.name << " at " << p.x << "," << p.y;
        for (Vector2 p : c.outside) EXPECT_FALSE(Covers(mesh, p)) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(ImageGeometry, RadialFillTexturesFollowThePositions) {
    ImageShape shape = Filled(Image::FillMethod::Radial360, 0, true, 0.4f);
    // With this uv rectangle u runs from 0.5 to 1 and v from 0 to 0.5, so a vertex at the centre
    // (100, 50) must get (0.75, 0.25). Vertices on the cut edges have to follow the same mapping.
    shape.uv = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    UIMesh mesh;
    BuildImageMesh(shape, mesh);
    for (const UIVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.uv.x, 0.5f + 0.5f * v.position.x / 200.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, 0.5f * v.position.y / 100.0f, 1e-5f);
    }
}

TEST(ImageGeometry, SlicedKeepsTheBordersUnstretched) {
    ImageShape shape;
    shape.type = Image::Type::Sliced;
    shape.rect = Rect(0, 0, 300, 80);
    shape.spriteSize = Vector2(64, 64);
    shape.border = Vector4(16, 16, 16, 16);
    UIMesh mesh;
    BuildImageMesh(shape, mesh);
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(MeshArea(mesh), 300.0f * 80.0f, 0.1f);
    // The bottom-left corner piece: 16 x 16 units over 16 x 16 pixels of the sprite.
    EXPECT_EQ(mesh.vertices[2].position, Vector2(16, 16));
    EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.25f, 0.25f));

    // The left and right borders want 16 + 16 = 32 units but have 20, so they shrink until they
    // meet. The centre is then zero wide, and leaving it out costs no area.
    shape.fillCenter = false;
    shape.rect = Rect(0, 0, 20, 80);
    mesh.Clear();
    BuildImageMesh(shape, mesh);
    EXPECT_NEAR(MeshArea(mesh), 20.0f * 80.0f - 0.0f, 0.1f)
        << "borders wider than the rect shrink, no centre left";
}

// The 50 x 50 picture could grow 4 times across but 2 times down, and the smaller factor gives 100
// x 100. Centred on the origin, its corners land at -50 and 50.
TEST(ImageGeometry, PreserveAspectFitsThePictureAtThePivot) {
    ImageShape shape;
    shape.rect = Rect(-100, -50, 200, 100);
    shape.spriteSize = Vector2(50, 50);
    shape.preserveAspect = true;
    UIMesh mesh;
    BuildImageMesh(shape, mesh);
    EXPECT_EQ(mesh.vertices[0].position, Vector2(-50, -50));
    EXPECT_EQ(mesh.vertices[2].position, Vector2(50, 50));
}

TEST(RichText, ColourTagsBecomeRuns) {
    // Half transparent, so that alpha scaling shows: a tag without alpha ends at 0.5, and 80 hex
    // gives 128 / 255 x 0.5, about 0.25.
    const Color base(0.0f, 0.0f, 0.0f, 0.5f);
    struct Run {
        std::string text;
        Color color;
    };
    struct Case {
        const char* input;
        std::vector<Run> runs;
    };
    // A tag's alpha is scaled by the base colour's.
    const Color red(1.0f, 0.0f, 0.0f, 0.5f);
    const Color green(0.0f, 170.0f / 255.0f, 0.0f, 0.5f);
    // Closing a tag returns to the colour around it, and an unclosed one lasts to the end. An
    // invalid tag stays as literal text together with its closing tag. The bold tag is removed yet
    // still ends a run, because bold is stored per run.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"a <color=#FF0000>red</color> b", {{"a ", base}, {"red", red}, {" b", base}}},
        {"<color=#ff0000>r<color=#00AA00>g</color>r</color>", {{"r", red}, {"g", green}, {"r", red}}},
        {"<color=#FF000080>half</color>", {{"half", Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f * 0.5f)}}},
        {"<color=#FF0000>open to the end", {{"open to the end", red}}},
        {"x < y > z", {{"x < y > z", base}}},
        {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", base}}},
        {"stray</color>", {{"stray</color>", base}}},
        {"<b>bold</b> é", {{"bold", base}, {" é", base}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = ParseRichText(c.input, base);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(utf8::Encode(runs[k].text), c.runs[k].text) << c.input;
            EXPECT_EQ(runs[k].color, c.runs[k].color) << c.input << " run " << k;
        }
    }
    EXPECT_TRUE(ParseRichText("<b>bold</b>", base)[0].bold);
    EXPECT_EQ(StripRichText("<color=#112233>12:00</color> Level <i>1</i>"), "12:00 Level 1");
}

// Every character 10 pixels wide at size 20; lines 24 pixels apart.
class FixedMetrics : public FontMetrics {
public:
    // Ignores the character and the style, so a width is a plain count: ten characters at size 20
    // are 100 pixels.
    float Advance(char32_t, int size, FontStyle) const override { return static_cast<float>(size) / 2.0f; }
    float LineHeight(int size) const override { return static_cast<float>(size) * 1.2f; }
    float Ascent(int size) const override { return static_cast<float>(size); }
};

// Rebuilds each line from its glyphs, so a trailing space kept on a line shows up in the result.
std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const LaidLine& line : layout.lines) {
        std::u32string text;
        for (const LaidGlyph& g : line.glyphs) text.push_back(g.codePoint);
        lines.push_back(utf8::Encode(text));
    }
    return lines;
}

// The width of 100 holds ten characters. "two words " fills it exactly, and a 14-letter word is
// cut after ten. Tags take no width, and the row of é shows that characters are counted, not their
// two bytes.
TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    FixedMetrics metrics;
    TextLayoutSettings s;
    s.size = Vector2(100, 200);
    s.fontSize = 20;
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", {"short"}},
        {"two words fit here", {"two words ", "fit here"}},
        {"abcdefghijklmn", {"abcdefghij", "klmn"}},
        {"line\nbreak", {"line", "break"}},
        {"<color=#FF0000>ten</color> chars!x", {"ten ", "chars!x"}},
        {"ééééééééééé", {"éééééééééé", "é"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(LayoutText(c.text, s, metrics)), c.lines) << c.text;
}

// Counts the characters measured, to tell a layout worked out from one kept.
class CountingMetrics : public FixedMetrics {
public:
    float Advance(char32_t c, int size, FontStyle style) const override {
        ++measured;
        return FixedMetrics::Advance(c, size, style);
    }
    mutable int measured = 0;
};

TEST(TextLayoutCache, LaysOutAgainOnlyWhenTheTextOrItsSettingsChange) {
    CountingMetrics metrics;
    TextLayoutCache cache;
    TextLayoutSettings base;
    base.size = Vector2(100, 200);
    base.fontSize = 20;
    const int owner = 0;
    // The return type is spelled out because a deduced one would copy the layout instead of
    // referring to the one kept.
    const auto get = [&](std::string_view text, const TextLayoutSettings& s) -> const TextLayout& {
        return cache.Get(&owner, text, s, metrics);
    };
    get("two words fit here", base);
    cache.EndFrame();
    struct Case {
        const char* what;
        std::string text;
        std::function<void(TextLayoutSettings&)> change;
        bool laidOut;
    };
    // Order matters: each case is compared with the one before it. Going back to the earlier text
    // is laid out anew, as an owner keeps just its latest layout. A width change of 0.0001 is
    // already enough.
    const Case cases[] = {
        {"the same", "two words fit here", [](TextLayoutSettings&) {}, false},
        {"other text", "two words fit", [](TextLayoutSettings&) {}, true},
        {"back again", "two words fit here", [](TextLayoutSettings&) {}, true},
        {"a hair narrower", "two words fit here", [](TextLayoutSettings& s) { s.size.x -= 0.0001f; }, true},
        {"a bigger font", "two words fit here", [](TextLayoutSettings& s) { s.fontSize = 22; }, true},
        {"another colour", "two words fit here", [](TextLayoutSettings& s) { s.color = Color::red; }, true},
        {"centred", "two words fit here",
         [](TextLayoutSettings& s) { s.alignment = TextAnchor::MiddleCenter; }, true},
        {"unchanged since", "two words fit here",
         [](TextLayoutSettings& s) { s.alignment = TextAnchor::MiddleCenter; }, false},
    };
    for (const Case& c : cases) {
        TextLayoutSettings s = base;
        c.change(s);
        const int before = metrics.measured;
        const TextLayout& kept = get(c.text, s);
        cache.EndFrame();
        // Must come before the fresh layout below, which measures through the same metrics and
        // would raise the count too.
        EXPECT_EQ(metrics.measured != before, c.laidOut) << c.what;
        const TextLayout fresh = LayoutText(c.text, s, metrics);
        EXPECT_EQ(Lines(kept), Lines(fresh)) << c.what;
        ASSERT_EQ(kept.lines.size(), fresh.lines.size()) << c.what;
        for (std::size_t n = 0; n < kept.lines.size(); ++n)
            EXPECT_EQ(kept.lines[n].left, fresh.lines[n].left) << c.what;
    }
}

TEST(TextLayoutCache, ForgetsTextsAFrameDidNotDraw) {
    CountingMetrics metrics;
    TextLayoutCache cache;
    TextLayoutSettings s;
    s.size = Vector2(100, 200);
    const int shown = 0, hidden = 0;
    cache.Get(&shown, "stays", s, metrics);
    cache.Get(&hidden, "goes", s, metrics);
    cache.EndFrame();
    // The second frame asks for one of the two texts, so its end drops the other, and asking for
    // that one again has to measure its characters anew.
    cache.Get(&shown, "stays", s, metrics);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 1u);
    const int before = metrics.measured;
    cache.Get(&hidden, "goes", s, metrics);
    EXPECT_GT(metrics.measured, before);
}

TEST(TextLayout, AlignsLinesAndTheBlock) {
    FixedMetrics metrics;
    TextLayoutSettings s;
    s.size = Vector2(100, 100);
    s.fontSize = 20;
    // The text leaves 100 - 30 = 70 pixels free across and 100 - 24 = 76 down. Right and lower
    // alignment use all of it, centring half: 35 and 38.
    struct Case {
        TextAnchor anchor;
        float left;
        float top;
    };
    // "abc " is three characters wide (the trailing space does not count); one line is 24 high.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperRight, 70, 0},
        {TextAnchor::MiddleCenter, 35, 38},
        {TextAnchor::LowerCenter, 35, 76},
    };
    for (const Case& c : cases) {
        s.alignment = c.anchor;
        const TextLayout layout = LayoutText("abc ", s, metrics);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].glyphs[0].x, c.left, 1e-4f);
        EXPECT_NEAR(layout.lines[0].top, c.top, 1e-4f);
        EXPECT_NEAR(layout.lines[0].baseline, c.top + 20.0f, 1e-4f);
    }
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    FixedMetrics metrics;
    TextLayoutSettings s;
    s.size = Vector2(100, 30);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 40;
    // Ten characters in 100 pixels need a size of 20 at most; one line of 24 fits in 30.
    EXPECT_EQ(LayoutText("0123456789", s, metrics).fontSize, 20);
    // At size 8 the thirty characters take 120 pixels, too wide for one line. Split over two lines
    // they would fit even at size 12, 28.8 high, so the expected 8 means that breaking a word does
    // not count as fitting.
    EXPECT_EQ(LayoutText("012345678901234567890123456789", s, metrics).fontSize, 8)
        << "nothing fits: the minimum";
}

TEST(TextLayout, CaretPlacesAndPointsMapBack) {
    FixedMetrics metrics;
    TextLayoutSettings s;
    s.size = Vector2(100, 200);
    s.fontSize = 20;
    const TextLayout layout = LayoutText("abc defghij", s, metrics);
    // Eleven characters need 110 pixels, so the text wraps after "abc ". Index 4 lies on the break
    // and belongs to the start of the second line. Points go to the nearest gap between
    // characters: x = 24 is closest to 20, which is index 2.
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(LocateCaret(layout, 0).x, 0.0f);
    EXPECT_EQ(LocateCaret(layout, 2).x, 20.0f);
    EXPECT_EQ(LocateCaret(layout, 4).line, 1);
    EXPECT_EQ(LocateCaret(layout, 4).x, 0.0f);
    EXPECT_EQ(LocateCaret(layout, 11).x, 70.0f);
    EXPECT_EQ(IndexAtPoint(layout, Vector2(24, 5)), 2);
    EXPECT_EQ(IndexAtPoint(layout, Vector2(500, 30)), 11);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(utf8::Decode("aé日😀"), (std::u32string{U'a', U'é', U'日', U'😀'}));
    // A lead byte with nothing after it becomes one replacement character. The overlong slash and
    // the encoded surrogate yield one character per byte, two and three.
    EXPECT_EQ(utf8::Decode("\xC3"), std::u32string(1, 0xFFFD)) << "cut-off sequence";
    EXPECT_EQ(utf8::Decode("\xC0\xAF"), std::u32string(2, 0xFFFD)) << "overlong";
    EXPECT_EQ(utf8::Decode("\xED\xA0\x80").size(), 3u) << "surrogate";
    EXPECT_EQ(utf8::Encode(U"aé日😀"), "aé日😀");
    EXPECT_EQ(utf8::Length("Zoë"), 3u);
}

}  // namespace
}  // namespace engine
