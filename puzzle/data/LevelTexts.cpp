/*
 * Collects a level record's non-empty player-visible texts into a list of field name, context and
 * pointer, in one fixed order.
 */
#include "puzzle/data/LevelTexts.h"

namespace level {

std::vector<LevelText> ShownTexts(const LevelData& data) {
    // Each entry points at a string inside data, so the result must not outlive the record.
    const LevelText all[] = {
        {"mapName", kLevelNameContext, &data.mapName},    {"tutorialString", {}, &data.tutorialString},
        {"firstMessage", {}, &data.firstMessage},         {"secondMessage_1", {}, &data.secondMessage_1},
        {"secondMessage_2", {}, &data.secondMessage_2},   {"firstButtonText", {}, &data.firstButtonText},
        {"secondButtonText", {}, &data.secondButtonText}, {"thirdButtonText", {}, &data.thirdButtonText},
        {"fourthButtonText", {}, &data.fourthButtonText},
    };
    std::vector<LevelText> shown;
    for (const LevelText& text : all) {
        if (!text.text->empty()) shown.push_back(text);
    }
    return shown;
}

}  // namespace level
