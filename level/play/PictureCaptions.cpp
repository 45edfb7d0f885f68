/*
 * Matches a picture's name against a fixed table and writes the words found there into a label.
 * CaptionOf does the lookup and returns the English text, and PictureCaption::ShowFor passes that
 * text to Localize together with its label. The table is constant and holds string literals, so
 * the views handed out stay valid for the whole run of the program.
 */
#include "level/play/PictureCaptions.h"

#include <string>

#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"

namespace level {

namespace {

using engine::i18n::N_;

struct Caption {
    std::string_view picture;
    std::string_view words;
};

// N_ leaves the words in English here; they go through Localize only when ShowFor puts them on a
// label. The first matching entry wins.
constexpr Caption kCaptions[] = {
    {"HowTo/Path_1", N_("Tap a Wumpet, then drag to draw its path")},
    {"HowTo/Path_2", N_("Press Play and watch it go!")},
    {"HowTo/Light_1", N_("Lost friends walk to a light they can see")},
    {"HowTo/Light_2", N_("A Wumpet in the way hides the light")},
    {"HowTo/Lead_1", N_("Walk to a lost friend and lead it home")},
    {"HowTo/Fire_1", N_("Fire glows too, but it hurts!")},
    {"HowTo/Fire_2", N_("Hide the fire, show the portal!")},
    {"HowTo/Drop_1", N_("Hold a path square to add a drop point")},
    {"HowTo/Drop_2", N_("There a Wumpet puts down what it carries")},
    {"HowTo/Water_1", N_("Walk into water to carry some")},
    {"HowTo/Water_2", N_("Drop water on fire to put it out")},
    {"HowTo/Rock_1", N_("Wumpets can pick up rocks")},
    {"HowTo/Rock_2", N_("Drop a rock in the water to cross it")},
    {"HowTo/Shrub_1", N_("Lost friends cannot see through bushes")},
    {"HowTo/Shrub_2", N_("Drop fire on a bush to burn it away")},
    {"HowTo/Likes_1", N_("Hold a Wumpet to pick what it likes")},
    {"HowTo/Split_1", N_("Hold a path square to split the path")},
    {"HowTo/Split_2", N_("A split path goes two ways!")},
    {"HowTo/Team_1", N_("Tap each Wumpet and draw its own path")},
    {"HowTo/Team_2", N_("Take turns where paths cross, so nobody bumps!")},
    {"HowTo/Sad_1", N_("A sad Wumpet walks its own path")},
    {"HowTo/Sad_2", N_("You cannot change it, so keep out of its way!")},
    {"HowTo/Fence_1", N_("Fences stop walking, but not looking")},
    {"HowTo/Fence_2", N_("Lead your friend around the fence")},
    {"HowTo/SplitIntro", N_("A split path goes two ways!")},
    {"Hints/CarryFire", N_("Fire burns shrubs away")},
    {"Hints/CarryWater", N_("Water puts fire out")},
    {"Hints/CarryRock", N_("A rock fills a pond")},
};

}  // namespace

std::string_view CaptionOf(std::string_view picture) {
    for (const Caption& caption : kCaptions) {
        // A frame is an entry's name followed by '/': "HowTo/SplitIntro/03" matches the 16
        // characters of "HowTo/SplitIntro" because character 16 is '/', while "HowTo/Path_10" does
        // not match "HowTo/Path_1". The size check comes first so that reading one character past
        // the entry stays inside the name.
        const bool frameOf = picture.size() > caption.picture.size() &&
                             picture.substr(0, caption.picture.size()) == caption.picture &&
                             picture[caption.picture.size()] == '/';
        if (picture == caption.picture || frameOf) return caption.words;
    }
    return {};
}

void PictureCaption::ShowFor(const engine::Sprite* picture) {
    engine::Text* shown = label.get();
    if (shown == nullptr) return;
    // A null picture and a picture without a caption both reach Localize as empty text; the call
    // is not skipped for them.
    engine::i18n::Localize(*shown,
                           std::string(picture != nullptr ? CaptionOf(picture->name) : std::string_view{}));
}

}  // namespace level
