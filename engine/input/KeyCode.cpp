/*
 * Turns key names into KeyCode values and back. Both directions handle letters, digits, F1 to F12
 * and keypad digits by arithmetic on the enum, so each of those runs must stay consecutive in
 * KeyCode, and fall back to a scan of one shared table for the rest. Reading a name ignores case
 * and accepts aliases, while writing gives one spelling that reads back to the same key.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {
struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// KeyCodeName takes the first entry that has the key, so the aliases Enter and Esc must stay below
// Return and Escape. The size must match the entries: a larger one would add blank entries, which
// an empty name would match.
constexpr std::array<NamedKey, 31> kNamedKeys{{
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Comma", KeyCode::Comma},
    {"Minus", KeyCode::Minus},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
    {"Equals", KeyCode::Equals},
    {"Delete", KeyCode::Delete},
    {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus},
    {"KeypadEnter", KeyCode::KeypadEnter},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"Enter", KeyCode::Return},
    {"Esc", KeyCode::Escape},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, hence the casts to unsigned char.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Reads one or two decimal digits and gives -1 for anything else. "12" goes from 1 to 1 * 10 + 2 =
// 12.
int ParseSmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // A lone "F" has already returned as the letter. "F12" parses to 12 and lands 11 past F1; a
    // number outside 1 to 12 falls through to the table.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const int n = ParseSmallNumber(name.substr(1));
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    // "Alpha7" is read again as "7", which the single-character branch answers.
    if (name.size() == 6 && EqualsIgnoreCase(name.substr(0, 5), "Alpha"))
        return KeyCodeFromName(name.substr(5));
    if (name.size() == 7 && EqualsIgnoreCase(name.substr(0, 6), "Keypad") && name[6] >= '0' && name[6] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (name[6] - '0'));
    for (const NamedKey& entry : kNamedKeys) {
        if (EqualsIgnoreCase(entry.name, name)) return entry.key;
    }
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    const int code = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return std::string(1, static_cast<char>('A' + code - static_cast<int>(KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + code - static_cast<int>(KeyCode::Alpha0)));
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return "F" + std::to_string(code - static_cast<int>(KeyCode::F1) + 1);
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
        return "Keypad" + std::to_string(code - static_cast<int>(KeyCode::Keypad0));
    for (const NamedKey& entry : kNamedKeys) {
        if (entry.key == key) return std::string(entry.name);
    }
    // A key with neither a range nor a table entry has an empty name.
    return {};
}

}  // namespace engine
