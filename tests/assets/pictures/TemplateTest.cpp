/*
 * Checks the template language and the catalog reader through their public calls. Expressions are
 * evaluated against scopes built by hand, while templates and catalogs are written as files into a
 * temporary folder and then rendered or loaded. Bad input has to end in a TemplateError. The
 * fixture makes the folder before each test and removes it afterwards, so a test writes its files
 * first and only then makes the call that reads them.
 */
#include "assets/tools/art/Template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/tools/art/Catalog.h"

namespace artgen {
namespace {

// Each call gets a new generator with the same seed, so no result depends on expressions evaluated
// earlier. Comparing as text lets numbers, strings and colours share one table.
std::string Eval(const std::string& expr, const Scope& scope) {
    Rng rng(1);
    return Evaluate(expr, scope, rng).ToString();
}

TEST(ArtTemplates, ExpressionsCoverWhatTheCatalogUses) {
    Scope palette(nullptr, true);
    palette.Set("rock", Value::Text("#a39c93"));
    // s has the palette as its parent: a plain rock is found through it, while def skips it and
    // gives the fallback.
    Scope s(&palette);
    s.Set("u", Value::Number(0.5));
    s.Set("mood", Value::Text("sad"));
    struct Case {
        const char* expr;
        const char* want;
    };
    // Angles are in degrees, so sin(90) + cos(180) is 1 - 1. The skeys case is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, printed as 0.156. In the pick case, index 4 over three choices wraps to
    // 1, the second one.
    const Case cases[] = {
        {"1 + 2 * 3", "7"},
        {"-(2 - 5) / 2", "1.5"},
        {"sin(90) + cos(180)", "0"},
        {"keys(u, 0, 0, 1, 10)", "5"},
        {"keys(2, 0, 0, 1, 10)", "10"},        // held flat after the last key
        {"skeys(0.25, 0, 0, 1, 1)", "0.156"},  // smoothstep between keys
        {"mood == \"sad\" ? 1 : 2", "1"},
        {"\"a\" + 1", "a1"},
        {"mix(#000000, #ffffff, 0.5)", "#808080"},
        {"pick(4, 10, 20, 30)", "20"},  // wraps around the choices
        {"def(\"missing\", 7)", "7"},
        {"def(\"rock\", 0)", "0"},  // a palette colour is not a parameter
        {"rock", "#a39c93"},
        {"clamp(5, 0, 1) && !0", "1"},
        {"len(\"four\")", "4"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expr, s), c.want) << c.expr;
}

TEST(ArtTemplates, BadExpressionsAreReportedNotGuessed) {
    Scope s;
    for (const char* bad :
         {"1 +", "nosuch", "nosuchfunction(1)", "(1", "\"text\" * 2", "mix(#ff, #000000, 1)"})
        EXPECT_THROW(Eval(bad, s), TemplateError) << bad;
}

class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("artgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // This creates dir as well as parts. Write makes no folders, so a test that needs another
        // one creates it first.
        std::filesystem::create_directories(dir / "parts");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call. Writing the same name again replaces the old content.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST_F(TemplateFiles, BlocksIncludesAndScopes) {
    Write("parts/dot.svg", "<c r='${r}'/>");
    Write("t.svg",
          "<?set r = 2?><?include parts/${\"dot\"}?>"
          "<?repeat k, 3, 1?>[${k}]<?end?>"
          "<?if r > 1?>big<?else?>small<?end?>"
          "<?if 1?><?set r = 9?><?end?>${r}");
    TemplateLibrary lib(dir.string());
    Scope s;
    // The included part sees r = 2 from the including template, k counts 0 to 2, and 2 > 1 selects
    // the first branch.
    EXPECT_EQ(lib.Render("t", s, 1), "<c r='2'/>[0][1][2]big2");  // a block's own set ends with the block
}

TEST_F(TemplateFiles, RandomNumbersRepeatExactly) {
    Write("t.svg", "<?repeat k, 4, 5?>${rnd(0, 100)} <?end?>");
    TemplateLibrary lib(dir.string());
    Scope s;
    std::string first = lib.Render("t", s, 1);
    // The library and the arguments are the same, so generator state carried over from the first
    // render would show as a different text.
    EXPECT_EQ(first, lib.Render("t", s, 1));
    // Compares the text before the first space with an equally long piece after it; a loop
    // repeating one number in every round would fail here.
    EXPECT_NE(first.substr(0, first.find(' ')), first.substr(first.find(' ') + 1, first.find(' ')));
}

TEST_F(TemplateFiles, UnclosedBlocksAndMissingPartsFail) {
    Write("open.svg", "<?if 1?>never closed");
    Write("stray.svg", "text<?end?>");
    Write("missing.svg", "<?include parts/nothing?>");
    // The library is built outside EXPECT_THROW, so broken files must not throw before Render
    // reaches them.
    TemplateLibrary lib(dir.string());
    Scope s;
    for (const char* name : {"open", "stray", "missing"})
        EXPECT_THROW(lib.Render(name, s, 1), TemplateError) << name;
}

TEST_F(TemplateFiles, CatalogLinesBecomeEntries) {
    std::filesystem::create_directories(dir / "catalog");
    Write("catalog/a.pics",
          "# comment\n"
          "set Lost/Walk t 256x128 count=3 pivot=0.5,0.9 grounded=1 \\\n"
          "    bob=sin(t * 360) * 4 colour=#ff0000\n"
          "picture UI/Play t 64x64 icon=\"play\"\n");
    auto entries = LoadCatalog(dir.string());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].isSet);
    EXPECT_EQ(entries[0].path, "Lost/Walk");
    EXPECT_EQ(entries[0].width, 256);
    EXPECT_EQ(entries[0].height, 128);
    EXPECT_EQ(entries[0].count, 3);
    EXPECT_DOUBLE_EQ(entries[0].pivotY, 0.9);
    EXPECT_TRUE(entries[0].grounded);
    // Only bob and colour count as parameters, in written order; count, pivot and grounded go into
    // fields of their own.
    ASSERT_EQ(entries[0].params.size(), 2u);
    // Values stay unevaluated text: inner spaces do not end them, and a string keeps its quotes.
    EXPECT_EQ(entries[0].params[0].second, "sin(t * 360) * 4");
    EXPECT_EQ(entries[0].params[1].second, "#ff0000");
    EXPECT_EQ(entries[1].params[0].second, "\"play\"");
    // The second argument decides the padding: 12 gives two digits and 120 gives three.
    EXPECT_EQ(FrameName(7, 12), "07");
    EXPECT_EQ(FrameName(7, 120), "007");
}

TEST_F(TemplateFiles, CatalogRefusesClashingPaths) {
    std::filesystem::create_directories(dir / "catalog");
    // The set already occupies A/B, so a picture beneath that path clashes with it even though the
    // two paths differ.
    Write("catalog/a.pics", "set A/B t 8x8 count=2\npicture A/B/C t 8x8\n");
    EXPECT_THROW(LoadCatalog(dir.string()), TemplateError);
    // This replaces the first catalog, so the second check meets nothing but the duplicate path.
    Write("catalog/a.pics", "picture A/B t 8x8\npicture A/B t 8x8\n");
    EXPECT_THROW(LoadCatalog(dir.string()), TemplateError);
}

}  // namespace
}  // namespace artgen
