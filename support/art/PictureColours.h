#pragma once

#include <cstdint>

// Colours that belong with the pictures: the path pieces and the lost soul are drawn pale and multiplied by
// these at run time. The art's palette (assets/art/palette.txt) carries the same values; a check keeps the
// two equal and keeps every pair distinguishable under simulated deuteranopia and protanopia.
namespace assets {

struct Rgb8 {
    std::uint8_t r, g, b;
    constexpr float R() const { return static_cast<float>(r) / 255.0f; }
    constexpr float G() const { return static_cast<float>(g) / 255.0f; }
    constexpr float B() const { return static_cast<float>(b) / 255.0f; }
};

// Empty branches of a path. Its blue is 0, which hides the hatching kept in the masks' blue channel.
inline constexpr Rgb8 PathColorBase{0xff, 0xc7, 0x00};
// The split branch. Its blue brings the hatching out, so the branch differs in pattern, not only in hue.
inline constexpr Rgb8 PathColorLove{0xff, 0x73, 0xd9};
// Every piece of a sad Wumpet's path: dark, so it differs from both others in lightness too.
inline constexpr Rgb8 PathColorSad{0x4d, 0x57, 0x8c};
// A lost soul led by a happy or a sad Wumpet; unpossessed souls are tinted white.
inline constexpr Rgb8 PossessedHappyColor{0xff, 0xcc, 0x59};
inline constexpr Rgb8 PossessedSadColor{0x8c, 0x9e, 0xff};

}  // namespace assets
