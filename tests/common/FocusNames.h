#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Focus.h"

namespace tests {

// The names of what can take the focus now, in Tab order, separated by spaces.
inline std::string FocusOrder() {
    std::string names;
    for (const engine::GameObject* object : engine::focus::Order())
        names += (names.empty() ? "" : " ") + object->name;
    return names;
}

// The focused object's name, or "none".
inline std::string Focused() {
    const engine::GameObject* focused = engine::focus::Focused();
    return focused != nullptr ? focused->name : "none";
}

}  // namespace tests
