#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

// A dark copy drawn under a label, as the art letters its words: it says whatever the label says.
class TextShadow : public Component {
public:
    Ref<Text> source;

    void LateUpdate() override {
        const Text* label = source.get();
        auto* shadow = GetComponent<Text>();
        if (label == nullptr || shadow == nullptr) return;
        shadow->text = label->text;
        shadow->fontSize = label->fontSize;
        shadow->resizeTextMaxSize = label->resizeTextMaxSize;
        shadow->color.a = label->color.a;
    }
};

}  // namespace engine
