/*
 * Checks a script line's arguments, gives the verb's maker typed access to them, and keeps the
 * table of verbs by name. A kind check answers an empty string for a fit and a message otherwise;
 * Line later parses the same text again, relying on that check having passed. The shared table
 * fills itself with the engine's verbs on first use.
 */
#include "engine/script/Verbs.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/os/ScreenCapture.h"

namespace engine::script {

std::string IntegerArgument(const std::string& text) {
    int value = 0;
    return ParseInteger(text, value) ? "" : Quoted(text) + " is not a whole number";
}

std::string SecondsArgument(const std::string& text) {
    double value = 0.0;
    if (!ParseNumber(text, value)) return Quoted(text) + " is not a number of seconds";
    return value >= 0.0 ? "" : Quoted(text) + " is a negative time";
}

std::string NumberArgument(const std::string& text) {
    double value = 0.0;
    return ParseNumber(text, value) ? "" : Quoted(text) + " is not a number";
}

std::string KeyArgument(const std::string& text) {
    return KeyCodeFromName(text) != KeyCode::None ? "" : Quoted(text) + " is not a key name";
}

std::string PadArgument(const std::string& text) {
    return PadButtonFromName(text) != PadButton::Count
               ? ""
               : Quoted(text) +
                     " is not a controller button (a, b, x, y, start, back, dpup, dpdown, "
                     "dpleft, dpright, leftshoulder, rightshoulder)";
}

std::string WordArgument(const std::string& text) {
    return text.empty() ? "an empty argument" : "";
}

void FrameCapture::Request(std::string file) {
    pending_ = std::move(file);
    // Forgets the outcome of an earlier capture, so written() stays unset until Draw has handled
    // this file.
    written_.reset();
}

void FrameCapture::Draw() {
    if (pending_.empty()) return;
    written_ = os::CaptureFrameToPng(pending_);
    // One request covers one drawn frame; a failed write is not tried again on the next.
    pending_.clear();
}

// The parse result is ignored because the verb's kinds were checked beforehand. The index is not
// checked, so it must be below arguments().size().
int Line::Integer(std::size_t i) const {
    int value = 0;
    ParseInteger(command_.arguments[i], value);
    return value;
}

double Line::Number(std::size_t i) const {
    double value = 0.0;
    ParseNumber(command_.arguments[i], value);
    return value;
}

void VerbRegistry::Add(Verb verb) {
    // A repeated last argument needs a kind to repeat; every verb needs something to do.
    WUMPETS_ASSERT(!verb.name.empty() && verb.make && (!verb.repeatLast || !verb.arguments.empty()));
    auto same =
        std::find_if(verbs_.begin(), verbs_.end(), [&](const Verb& v) { return v.name == verb.name; });
    if (same != verbs_.end()) {
        *same = std::move(verb);
    } else {
        verbs_.push_back(std::move(verb));
    }
}

// The pointer leads into the vector: a later Add may move the verbs or replace this one, so it
// should not be held across registrations.
const Verb* VerbRegistry::Find(std::string_view name) const {
    auto found = std::find_if(verbs_.begin(), verbs_.end(), [&](const Verb& v) { return v.name == name; });
    return found == verbs_.end() ? nullptr : &*found;
}

VerbRegistry& ScriptVerbs() {
    static VerbRegistry verbs = [] {
        VerbRegistry engineVerbs;
        AddEngineVerbs(engineVerbs);
        return engineVerbs;
    }();
    return verbs;
}

}  // namespace engine::script
