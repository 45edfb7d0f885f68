#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simcli {

// Builds one compact JSON value as text; commas between members and elements are placed for the caller.
class JsonLine {
public:
    JsonLine& BeginObject();
    JsonLine& EndObject();
    JsonLine& BeginArray();
    JsonLine& EndArray();
    // The next value belongs to this member of the open object.
    JsonLine& Key(std::string_view key);
    JsonLine& String(std::string_view value);
    JsonLine& Int(int64_t value);
    JsonLine& Bool(bool value);
    JsonLine& Null();

    const std::string& Text() const { return _text; }

private:
    void BeforeValue();
    void AppendString(std::string_view value);

    std::string _text;
    // One entry per open object or array: whether it already holds a member or element.
    std::vector<bool> _hasItem;
    bool _afterKey = false;
};

}  // namespace simcli
