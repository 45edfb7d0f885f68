/*
 * Checks that colours which carry meaning in the game can be told apart, with normal and with
 * simulated colour-blind vision. A colour starts as gamma-coded RGB, goes through Simulate, then
 * ToLab, and DeltaE2000 turns two such results into one distance that the tests hold against a
 * limit. The formula is itself tested on reference pairs, since the other limits mean nothing if
 * it is off. The colours come from the game's constants, from pixels of the finished pictures and
 * from the art palette.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "support/art/PictureColours.h"
#include "tests/assets/pictures/PictureTree.h"

namespace assets_test {
namespace {

using Rgb = std::array<double, 3>;
struct Lab {
    double L, a, b;
};

constexpr double kPi = 3.14159265358979323846;

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The clamp comes first because the simulation matrices have negative terms and can leave 0 to 1,
// and std::pow of a negative base with this exponent would be NaN.
double ToGamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Simulated dichromat vision, full severity (Machado, Oliveira and Fernandes 2009), on linear RGB.
enum class Vision { Normal, Deuteranopia, Protanopia };
// Normal vision returns the input untouched. Otherwise the matrix is applied to linear light, so
// the channels are decoded before it and encoded after it. Each row sums to 1 within rounding,
// which keeps greys grey.
Rgb Simulate(Rgb c, Vision v) {
    static constexpr double deut[3][3] = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    static constexpr double prot[3][3] = {
        {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
    if (v == Vision::Normal) return c;
    const auto& m = v == Vision::Deuteranopia ? deut : prot;
    Rgb lin{ToLinear(c[0]), ToLinear(c[1]), ToLinear(c[2])}, out{};
    for (int i = 0; i < 3; ++i) out[i] = ToGamma(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

// Dividing X and Z by the white point makes white come out near L 100, a 0, b 0. The two branches
// of f meet at 216/24389, where both give 6/29, so there is no jump in dark colours.
Lab ToLab(Rgb c) {
    double r = ToLinear(c[0]), g = ToLinear(c[1]), b = ToLinear(c[2]);
    double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, Y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
           Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

double Deg(double rad) {
    return rad * 180 / kPi;
}
double Rad(double deg) {
    return deg * kPi / 180;
}

// CIEDE2000 colour difference.
double DeltaE2000(Lab p, Lab q) {
    double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b), Cm = (C1 + C2) / 2;
    // Stretches the a axis for dull colours: G nears 0.5 as the mean chroma goes to 0 and fades to
    // 0 for vivid ones.
    double G = 0.5 * (1 - std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7))));
    double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
    double C1p = std::hypot(a1, p.b), C2p = std::hypot(a2, q.b);
    // Hue in degrees from 0 up to 360; a pure grey has none and gets 0.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = Deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dL = q.L - p.L, dC = C2p - C1p, dh = 0;
    if (C1p * C2p != 0) {
        // Takes the short way round the circle: from 350 to 10 degrees is -340, which becomes 20.
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(C1p * C2p) * std::sin(Rad(dh / 2));
    // If either colour is grey its hue is 0, so the plain sum is already the other one's hue.
    // Otherwise the mean has to lie on the short arc: 350 and 10 average to 0, not 180.
    double Lm = (p.L + q.L) / 2, Cmp = (C1p + C2p) / 2, hm = h1 + h2;
    if (C1p * C2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double T = 1 - 0.17 * std::cos(Rad(hm - 30)) + 0.24 * std::cos(Rad(2 * hm)) +
               0.32 * std::cos(Rad(3 * hm + 6)) - 0.20 * std::cos(Rad(4 * hm - 63));
    // Peaks at hue 275, in the blues, and dies away on both sides; through Rt it lets chroma and
    // hue differences offset or reinforce each other there.
    double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    double Rc = 2 * std::sqrt(std::pow(Cmp, 7) / (std::pow(Cmp, 7) + std::pow(25.0, 7)));
    double Sl = 1 + 0.015 * std::pow(Lm - 50, 2) / std::sqrt(20 + std::pow(Lm - 50, 2));
    double Sc = 1 + 0.045 * Cmp, Sh = 1 + 0.015 * Cmp * T, Rt = -std::sin(Rad(2 * dTheta)) * Rc;
    return std::sqrt(std::pow(dL / Sl, 2) + std::pow(dC / Sc, 2) + std::pow(dH / Sh, 2) +
                     Rt * (dC / Sc) * (dH / Sh));
}

Rgb Of(assets::Rgb8 c) {
    return {c.R(), c.G(), c.B()};
}
// Tints channel by channel on the gamma-coded values; ToLab or Simulate decodes them afterwards.
Rgb Times(Rgb a, Rgb b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2]};
}

// Colours that must never be confused on screen stay at least this far apart (CIEDE2000) for normal,
// deuteranope and protanope vision alike. 20 is a clearly different colour at a glance, not a nuance.
constexpr double kMinDifference = 20.0;

// Starting j after i compares each pair once per kind of vision, so three colours make nine
// checks.
void ExpectDistinguishable(const std::map<std::string, Rgb>& colours) {
    for (Vision v : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia}) {
        const char* vision = v == Vision::Normal         ? "normal"
                             : v == Vision::Deuteranopia ? "deuteranopia"
                                                         : "protanopia";
        for (auto i = colours.begin(); i != colours.end(); ++i)
            for (auto j = std::next(i); j != colours.end(); ++j)
                EXPECT_GE(DeltaE2000(ToLab(Simulate(i->second, v)), ToLab(Simulate(j->second, v))),
                          kMinDifference)
                    << i->first << " vs " << j->first << " under " << vision;
    }
}

TEST(PictureColours, DifferenceFormulaMatchesItsReferencePair) {
    // First pair of the published CIEDE2000 test data.
    EXPECT_NEAR(DeltaE2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
    // Adds a lightness step, and a second hue near 332 degrees against 0, which goes through the
    // wrap-around branches.
    EXPECT_NEAR(DeltaE2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
}

TEST(PictureColours, PathColoursStayApartForColourBlindPlayers) {
    ExpectDistinguishable({{"base", Of(assets::PathColorBase)},
                           {"love", Of(assets::PathColorLove)},
                           {"sad", Of(assets::PathColorSad)}});
}

TEST(PictureColours, PossessedSoulsStayApartForColourBlindPlayers) {
    Image front = LoadPng(ResourcesDir() + "/Lost/Lost_Front.png");
    ASSERT_FALSE(front.Empty());
    // The soul's body colour: the pixel in the middle of its chest, tinted as the material would.
    const std::uint8_t* p = front.At(front.width / 2, front.height * 3 / 4);
    // A see-through or blended pixel here would not be the body's own colour, so the sample must
    // be fully opaque.
    ASSERT_EQ(p[3], 255);
    Rgb body{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    ExpectDistinguishable({{"unpossessed", body},
                           {"possessed by a happy Wumpet", Times(body, Of(assets::PossessedHappyColor))},
                           {"possessed by a sad Wumpet", Times(body, Of(assets::PossessedSadColor))}});
}

// The split branch differs in pattern, not only in colour: the masks keep bars in their blue channel, which
// the base colour (no blue) hides and the love colour shows.
TEST(PictureColours, HatchingShowsOnlyOnTheLoveBranch) {
    Image straight = LoadPng(ResourcesDir() + "/Path/CenterStraight.png");
    ASSERT_FALSE(straight.Empty());
    const std::uint8_t* plain = nullptr;
    const std::uint8_t* bar = nullptr;
    // Walks row 128 until it has one pixel of each kind. Blue from 128 to 254 counts as neither,
    // which leaves out blended pixels at a bar's edge.
    for (int x = 20; x < 236 && !(plain && bar); ++x) {
        const std::uint8_t* px = straight.At(x, 128);
        if (px[3] == 255 && px[0] == 255 && px[2] == 255) plain = px;
        if (px[3] == 255 && px[0] == 255 && px[2] < 128) bar = px;
    }
    ASSERT_TRUE(plain && bar) << "no hatching found along the middle of the straight piece";
    auto tinted = [](const std::uint8_t* px, assets::Rgb8 c) {
        return Times({px[0] / 255.0, px[1] / 255.0, px[2] / 255.0}, Of(c));
    };
    // With the base tint both pixels must look practically the same.
    EXPECT_LT(
        DeltaE2000(ToLab(tinted(plain, assets::PathColorBase)), ToLab(tinted(bar, assets::PathColorBase))),
        0.5);
    for (Vision v : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia})
        EXPECT_GE(DeltaE2000(ToLab(Simulate(tinted(plain, assets::PathColorLove), v)),
                             ToLab(Simulate(tinted(bar, assets::PathColorLove), v))),
                  10.0);
}

// The art draws its own examples of paths and souls with the palette; it must use the game's values.
TEST(PictureColours, PaletteCarriesTheRunTimeColours) {
    std::map<std::string, std::string> palette;
    std::ifstream in(ArtDir() + "/palette.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, value;
        // Needs two words on the line, and skips those whose first word starts with #.
        if (ls >> name >> value && name[0] != '#') palette[name] = value;
    }
    auto hex = [](assets::Rgb8 c) {
        // Room for the #, six hex digits and the terminator. The digits are lower case and
        // compared as text, so the palette must write them so.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
        return std::string(buf);
    };
    // A name absent from the palette reads as an empty string, so it fails the comparison instead
    // of throwing.
    EXPECT_EQ(palette["pathBase"], hex(assets::PathColorBase));
    EXPECT_EQ(palette["pathLove"], hex(assets::PathColorLove));
    EXPECT_EQ(palette["pathSad"], hex(assets::PathColorSad));
    EXPECT_EQ(palette["possessedHappy"], hex(assets::PossessedHappyColor));
    EXPECT_EQ(palette["possessedSad"], hex(assets::PossessedSadColor));
}

}  // namespace
}  // namespace assets_test
