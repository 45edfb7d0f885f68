/*
 * Builds JSON text by appending, with no tree in between. Each value and each key first passes
 * BeforeValue, which writes the comma if the innermost open object or array already holds
 * something. _hasItem is the stack of open levels, and _afterKey marks that a key waits for its
 * value. Calls must therefore come in document order, and each Begin needs its End.
 */
#include "app/sim/JsonLine.h"

#include "engine/core/Assert.h"

namespace simcli {

void JsonLine::BeforeValue() {
    // The comma was already placed before the key, so the value after the colon must not add
    // another.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    // With nothing open this is the outermost value, which takes no comma.
    if (!_hasItem.empty()) {
        if (_hasItem.back()) _text += ',';
        _hasItem.back() = true;
    }
}

JsonLine& JsonLine::BeginObject() {
    BeforeValue();
    _text += '{';
    // Pushed after BeforeValue, so that the comma is decided by the enclosing level and not by the
    // new, empty one.
    _hasItem.push_back(false);
    return *this;
}

JsonLine& JsonLine::EndObject() {
    WUMPETS_ASSERT(!_hasItem.empty() && !_afterKey);
    _hasItem.pop_back();
    _text += '}';
    return *this;
}

JsonLine& JsonLine::BeginArray() {
    BeforeValue();
    _text += '[';
    _hasItem.push_back(false);
    return *this;
}

JsonLine& JsonLine::EndArray() {
    WUMPETS_ASSERT(!_hasItem.empty() && !_afterKey);
    _hasItem.pop_back();
    _text += ']';
    return *this;
}

JsonLine& JsonLine::Key(std::string_view key) {
    // Keys are legal only inside an open level and never directly after another key.
    WUMPETS_ASSERT(!_hasItem.empty() && !_afterKey);
    BeforeValue();
    AppendString(key);
    _text += ':';
    _afterKey = true;
    return *this;
}

JsonLine& JsonLine::String(std::string_view value) {
    BeforeValue();
    AppendString(value);
    return *this;
}

JsonLine& JsonLine::Int(int64_t value) {
    BeforeValue();
    _text += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::Null() {
    BeforeValue();
    _text += "null";
    return *this;
}

void JsonLine::AppendString(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    _text += '"';
    for (char c : value) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                _text += "\\\"";
                break;
            case '\\':
                _text += "\\\\";
                break;
            case '\n':
                _text += "\\n";
                break;
            case '\r':
                _text += "\\r";
                break;
            case '\t':
                _text += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    _text += "\\u00";
                    _text += kHex[byte >> 4];
                    _text += kHex[byte & 0xF];
                } else {
                    _text += c;
                }
        }
    }
    _text += '"';
}

}  // namespace simcli
