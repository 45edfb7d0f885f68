#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Corvane::Zentrio {

// A dark copy drawn under a label, as the art letters its words: it says whatever the label says.
class TextShadow : public engine::Component {
public:
    engine::Ref<engine::Text> source;

    void LateUpdate() override {
        const engine::Text* label = source.get();
        auto* shadow = GetComponent<engine::Text>();
        if (label == nullptr || shadow == nullptr) return;
        shadow->text = label->text;
        shadow->fontSize = label->fontSize;
        shadow->resizeTextMaxSize = label->resizeTextMaxSize;
        shadow->color.a = label->color.a;
    }
};

}  // namespace Corvane::Zentrio
