/*
 * Turns level JSON into a LevelData and back. Reading goes through ever narrower checks: UTF-8,
 * nesting depth, JSON syntax, then the type and range of each known member. The Read functions
 * walk from level to tile to step and carry the member's path along, so a failed check deep inside
 * can throw a Refusal that names the exact spot; ParseLevelJson catches it and fills the error
 * text. Writing uses an ordered JSON type, so members come out in the order in which they are
 * assigned.
 */
#include "puzzle/data/LevelFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/resources/FileRead.h"
#include "puzzle/data/TileKinds.h"

namespace level {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

// A level nests five deep (level, map, tile, program, step); far deeper is no level.
constexpr std::size_t kMaxDepth = 32;

// The offset of the bracket that opens one level more than kMaxDepth, or npos. Brackets inside strings
// do not count; anything else malformed is left to the JSON reader.
std::size_t TooDeepAt(std::string_view text) {
    // Counts brackets that are open at the same time, not brackets in total. A text of 33 opening
    // brackets in a row gives offset 32, that of the 33rd, while any number of sibling arrays on
    // one level passes.
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket behind it is still not counted. A doubled backslash uses up the
            // escape, and a quote after it does close the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The depth > 0 test on the closing side matters because depth is unsigned: a stray
            // closing bracket at the start would wrap it to a huge value, and the next opening one
            // would be misjudged.
            if (++depth > kMaxDepth) return i;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Thrown inside the reader only; ParseLevelJson turns it into the one error line.
struct Refusal {
    // The path from the root to the offending value, for example _savedMap[3].coords[1].
    std::string member;
    std::string reason;
};

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void Refuse(std::string member, std::string reason) {
    throw Refusal{std::move(member), std::move(reason)};
}

std::string Join(const std::string& parent, const char* name) {
    // The root has an empty path, so its members get no leading dot: Width stays Width, while
    // coords under _savedMap[3] becomes _savedMap[3].coords.
    return parent.empty() ? std::string(name) : parent + "." + name;
}

std::string Index(const std::string& parent, size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

const char* TypeName(const json& value) {
    return value.type_name();
}

int32_t ToInt32(const json& value, const std::string& member) {
    // The test looks at how the number was written, not at its value: 3 passes, 3.0 is stored as a
    // floating-point number and is refused.
    if (!value.is_number_integer())
        Refuse(member, std::string("expected an integer, found ") + TypeName(value));
    // The reader stores non-negative integers as unsigned 64-bit. They are compared in that type,
    // because reading 18446744073709551615 as int64_t would give -1, which would then pass the
    // range check below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            Refuse(member, "value " + std::to_string(number) + " does not fit a 32-bit integer");
        }
        return static_cast<int32_t>(number);
    }
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Refuse(member, "value " + std::to_string(number) + " does not fit a 32-bit integer");
    }
    return static_cast<int32_t>(number);
}

float ToFloat(const json& value, const std::string& member) {
    if (!value.is_number()) Refuse(member, std::string("expected a number, found ") + TypeName(value));
    const double number = value.get<double>();
    // The range is checked while the value is still a double, since converting one beyond the
    // float range is undefined. 1e39 is refused; a value that merely has more digits than a float
    // can hold is rounded.
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Refuse(member, "value does not fit a float");
    }
    return static_cast<float>(number);
}

template <class E>
E ToEnum(const json& value, const std::string& member, int32_t last) {
    const int32_t number = ToInt32(value, member);
    // last is inclusive: with last 4, the values 0 to 4 pass and 5 is refused. The cast below
    // checks nothing itself, so this is the only guard against a number without an enumerator.
    if (number < 0 || number > last) {
        Refuse(member, "value " + std::to_string(number) + " is out of range 0.." + std::to_string(last));
    }
    return static_cast<E>(number);
}

Vector3f ToVector(const json& value, const std::string& member) {
    if (!value.is_array() || value.size() != 3) Refuse(member, "expected an array of 3 numbers");
    // A braced list is evaluated from left to right, so when several components are bad the first
    // one is reported.
    return {ToFloat(value[0], Index(member, 0)), ToFloat(value[1], Index(member, 1)),
            ToFloat(value[2], Index(member, 2))};
}

// Returns its argument, as ExpectObject does, so a check can stand inside a larger expression.
const json& ExpectArray(const json& value, const std::string& member) {
    if (!value.is_array()) Refuse(member, std::string("expected an array, found ") + TypeName(value));
    return value;
}

const json& ExpectObject(const json& value, const std::string& member) {
    if (!value.is_object()) Refuse(member, std::string("expected an object, found ") + TypeName(value));
    return value;
}

// Reads the members of one object; a missing member keeps the field's default.
class Members {
public:
    Members(const json& object, std::string path) : _object(object), _path(std::move(path)) {}

    // Null means the member is absent. A member written as JSON null is found and goes on to its
    // type check, so a null mapName is refused, not treated as missing; only sprites accept null.
    const json* Find(const char* name) const {
        const auto found = _object.find(name);
        return found == _object.end() ? nullptr : &*found;
    }
    std::string Path(const char* name) const { return Join(_path, name); }

    void Bool(const char* name, bool& out) const {
        if (const json* value = Find(name)) {
            // The type is tested before get, so a mismatch becomes a Refusal with a path and not
            // an exception of the JSON library, which ParseLevelJson does not catch around
            // ReadLevel.
            if (!value->is_boolean())
                Refuse(Path(name), std::string("expected true or false, found ") + TypeName(*value));
            out = value->get<bool>();
        }
    }
    void Int(const char* name, int32_t& out) const {
        if (const json* value = Find(name)) out = ToInt32(*value, Path(name));
    }
    void Float(const char* name, float& out) const {
        if (const json* value = Find(name)) out = ToFloat(*value, Path(name));
    }
    void String(const char* name, std::string& out) const {
        if (const json* value = Find(name)) {
            if (!value->is_string())
                Refuse(Path(name), std::string("expected a text, found ") + TypeName(*value));
            out = value->get<std::string>();
        }
    }
    void Sprite(const char* name, SpritePath& out) const {
        if (const json* value = Find(name)) out = ToSprite(*value, Path(name));
    }
    void Vector(const char* name, Vector3f& out) const {
        if (const json* value = Find(name)) out = ToVector(*value, Path(name));
    }
    template <class E>
    void Enum(const char* name, E& out, int32_t last) const {
        if (const json* value = Find(name)) out = ToEnum<E>(*value, Path(name), last);
    }

    static SpritePath ToSprite(const json& value, const std::string& member) {
        // Null is the written form of an absent sprite, matching SpriteJson. In howToPanels it
        // keeps its place in the list.
        if (value.is_null()) return std::nullopt;
        if (!value.is_string()) Refuse(member, "expected a resource path or null");
        return value.get<std::string>();
    }

private:
    // Held by reference, so the JSON object must outlive this reader. The path is the reader's own
    // copy.
    const json& _object;
    std::string _path;
};

ProgramPathStepPtr ReadStep(const json& value, const std::string& path) {
    // ExpectObject runs first and hands back the same object, so m refers to the caller's value
    // and not to a temporary.
    const Members m(ExpectObject(value, path), path);
    auto step = std::make_shared<ProgramPathStep>();
    m.Int("SX", step->SX);
    m.Int("SY", step->SY);
    // The 4 is the highest number accepted, not the count of values. An enumerator added beyond it
    // is refused here until the limit is raised.
    m.Enum("stepType", step->stepType, 4);
    m.Enum("moveDir", step->moveDir, 4);
    m.Enum("splitDir", step->splitDir, 4);
    return step;
}

std::shared_ptr<MapTile> ReadTile(const json& value, const std::string& path) {
    const Members m(ExpectObject(value, path), path);
    auto tile = std::make_shared<MapTile>();
    m.Enum("tileTexture", tile->tileTexture, 4);
    // The highest number follows from the size of the kind table: with 10 kinds, 0 to 9 pass. A
    // kind added to the table is therefore accepted without a change here.
    m.Enum("tileType", tile->tileType, static_cast<int32_t>(TileKinds().size()) - 1);
    m.Enum("tileObject", tile->tileObject, static_cast<int32_t>(ObjectKinds().size()) - 1);
    if (const json* coords = m.Find("coords")) {
        const std::string member = m.Path("coords");
        if (!coords->is_array() || coords->size() != 2) Refuse(member, "expected an array of 2 integers");
        tile->coords = {ToInt32((*coords)[0], Index(member, 0)), ToInt32((*coords)[1], Index(member, 1))};
    }
    m.Float("objectHeight", tile->objectHeight);
    if (const json* verts = m.Find("verts")) {
        const std::string member = m.Path("verts");
        // The count is checked before any vertex is read, so a present list adds 24 vertices or
        // the whole level is refused.
        if (!verts->is_array() || verts->size() != 24)
            Refuse(member, "expected an array of 24 [x, y, z] vertices");
        for (size_t i = 0; i < verts->size(); ++i)
            tile->verts.push_back(ToVector((*verts)[i], Index(member, i)));
    }
    if (const json* program = m.Find("Program")) {
        const std::string member = m.Path("Program");
        ExpectArray(*program, member);
        // Steps keep their file order, and the list may be empty or of any length.
        for (size_t i = 0; i < program->size(); ++i)
            tile->Program.push_back(ReadStep((*program)[i], Index(member, i)));
    }
    m.Int("waterRotation", tile->waterRotation);
    if (const json* fences = m.Find("fences")) {
        // An empty array means no fences, as an absent one does; a partial one would leave sides unknown.
        const std::string member = m.Path("fences");
        if (!fences->is_array() || (fences->size() != 0 && fences->size() != 4)) {
            Refuse(member, "expected an array of 4 booleans (north, south, east, west)");
        }
        // With an empty array the loop does not run, and the tile keeps its default fences.
        for (size_t i = 0; i < fences->size(); ++i) {
            if (!(*fences)[i].is_boolean()) Refuse(Index(member, i), "expected true or false");
            tile->fences[i] = (*fences)[i].get<bool>();
        }
    }
    return tile;
}

LevelData ReadLevel(const json& root) {
    // The empty path marks the root. ParseLevelJson has already checked that the root is an
    // object.
    const Members m(root, "");
    LevelData data;
    m.String("mapName", data.mapName);
    m.Int("mapNumber", data.mapNumber);
    m.Bool("allowDropNodes", data.allowDropNodes);
    m.Bool("allowSplitNodes", data.allowSplitNodes);
    m.Bool("allowToggleRocks", data.allowToggleRocks);
    m.Bool("allowToggleLost", data.allowToggleLost);
    m.Bool("allowToggleFire", data.allowToggleFire);
    m.Bool("skill_problemSolving", data.skill_problemSolving);
    m.Bool("skill_logic", data.skill_logic);
    m.Bool("skill_AttnToDetil", data.skill_AttnToDetil);
    m.Bool("skill_algorithms", data.skill_algorithms);
    m.Bool("skill_buildSolutions", data.skill_buildSolutions);
    m.String("tutorialString", data.tutorialString);
    m.Sprite("tutorialImage", data.tutorialImage);
    m.Sprite("tutorialImage2", data.tutorialImage2);
    m.Bool("showHintAtStart", data.showHintAtStart);
    if (const json* panels = m.Find("howToPanels")) {
        ExpectArray(*panels, "howToPanels");
        for (size_t i = 0; i < panels->size(); ++i) {
            data.howToPanels.push_back(Members::ToSprite((*panels)[i], Index("howToPanels", i)));
        }
    }
    m.Bool("showSplitPathIntroduction", data.showSplitPathIntroduction);
    m.Bool("showAffirmationOnWin", data.showAffirmationOnWin);
    m.String("firstMessage", data.firstMessage);
    m.String("secondMessage_1", data.secondMessage_1);
    m.String("secondMessage_2", data.secondMessage_2);
    m.String("firstButtonText", data.firstButtonText);
    m.String("secondButtonText", data.secondButtonText);
    m.String("thirdButtonText", data.thirdButtonText);
    m.String("fourthButtonText", data.fourthButtonText);
    m.Bool("launchWebsiteWithButton", data.launchWebsiteWithButton);
    m.Bool("lastLevel", data.lastLevel);
    m.Bool("bugAboutFacebook", data.bugAboutFacebook);
    // Collected apart from data, because the count can only be judged once Width and Height are
    // known.
    std::vector<std::shared_ptr<MapTile>> tiles;
    if (const json* saved = m.Find("_savedMap")) {
        ExpectArray(*saved, "_savedMap");
        tiles.reserve(saved->size());
        for (size_t i = 0; i < saved->size(); ++i)
            tiles.push_back(ReadTile((*saved)[i], Index("_savedMap", i)));
    }
    m.Vector("camPos", data.camPos);
    // The grid is what makes a level: without it there is nothing to play, and an empty one is won at once.
    for (const char* name : {"Width", "Height", "_savedMap"}) {
        // Presence is tested by itself because the readers skip a missing member silently. Width
        // would stay at its default 0 and be reported as too small, which would hide the real
        // reason.
        if (!m.Find(name)) Refuse(name, "is missing");
    }
    m.Int("Width", data.Width);
    m.Int("Height", data.Height);
    // Both sizes must be positive before they are multiplied: -2 by -3 would give 6 and match a
    // list of six tiles.
    if (data.Width < 1) Refuse("Width", "must be at least 1");
    if (data.Height < 1) Refuse("Height", "must be at least 1");
    // Multiplied in 64 bits, since 65536 x 65536 is 4294967296 and would overflow an int32_t.
    const int64_t cells = static_cast<int64_t>(data.Width) * data.Height;
    if (static_cast<int64_t>(tiles.size()) != cells) {
        Refuse("_savedMap", "holds " + std::to_string(tiles.size()) + " tiles but Width x Height is " +
                                std::to_string(cells));
    }
    // The count matches, and ReadTile returns a record for each entry, so the assertions in
    // LevelData::map() hold when the grid is first built.
    data.SetSavedMap(std::move(tiles));
    return data;
}

// The shortest text that reads back as the same float, so 0.1f is written as 0.1.
double FloatForJson(float value) {
    // Converting 0.1f straight to double gives 0.10000000149011612. Here it becomes the text 0.1,
    // which is read back as the double 0.1 and written as such; ToFloat later narrows that to the
    // same 0.1f. 32 characters are ample for the shortest form of a float.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    if (result.ec != std::errc()) return static_cast<double>(value);
    double out = 0.0;
    std::from_chars(text, result.ptr, out);
    return out;
}

// The order x, y, z is the one ToVector reads by index.
ojson VectorJson(const Vector3f& v) {
    return ojson::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z)});
}

ojson SpriteJson(const SpritePath& sprite) {
    return sprite ? ojson(*sprite) : ojson(nullptr);
}

ojson StepJson(const ProgramPathStep& step) {
    ojson out = ojson::object();
    out["SX"] = step.SX;
    out["SY"] = step.SY;
    // Enums are stored as plain numbers, so renumbering an enumerator changes the meaning of
    // existing level files.
    out["stepType"] = static_cast<int32_t>(step.stepType);
    out["moveDir"] = static_cast<int32_t>(step.moveDir);
    out["splitDir"] = static_cast<int32_t>(step.splitDir);
    return out;
}

ojson TileJson(const MapTile& tile) {
    ojson out = ojson::object();
    out["tileTexture"] = static_cast<int32_t>(tile.tileTexture);
    out["tileType"] = static_cast<int32_t>(tile.tileType);
    out["tileObject"] = static_cast<int32_t>(tile.tileObject);
    out["coords"] = ojson::array({tile.coords[0], tile.coords[1]});
    out["objectHeight"] = FloatForJson(tile.objectHeight);
    // An empty list is left out, not written as an empty array, because ReadTile refuses a verts
    // array of any length but 24.
    if (!tile.verts.empty()) {
        ojson verts = ojson::array();
        for (const Vector3f& v : tile.verts) verts.push_back(VectorJson(v));
        out["verts"] = std::move(verts);
    }
    ojson program = ojson::array();
    // A null step is written as a default one. Leaving it out would shift the steps after it, and
    // a JSON null would be refused by ReadStep.
    for (const auto& step : tile.Program)
        program.push_back(step ? StepJson(*step) : StepJson(ProgramPathStep()));
    out["Program"] = std::move(program);
    out["waterRotation"] = tile.waterRotation;
    out["fences"] = ojson::array({tile.fences[0], tile.fences[1], tile.fences[2], tile.fences[3]});
    return out;
}

}  // namespace

bool ParseLevelJson(std::string_view text, const std::string& sourceName, LevelData& out,
                    std::string& error) {
    // Positions in the messages count from 1, so a bad first byte, at offset 0, is reported as
    // byte 1.
    if (const std::size_t bad = engine::FirstInvalidUtf8(text); bad != std::string_view::npos) {
        error = sourceName + ": is not UTF-8 at byte " + std::to_string(bad + 1);
        return false;
    }
    // Must come before json::parse, so that text nested beyond the limit never reaches the JSON
    // reader.
    if (const std::size_t deep = TooDeepAt(text); deep != std::string_view::npos) {
        error = sourceName + ": nests deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                std::to_string(deep + 1);
        return false;
    }
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        error = sourceName + ": not JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const json::exception&) {
        // The reader also throws for a number too large for any numeric type.
        error = sourceName + ": not JSON (a number is out of range)";
        return false;
    }
    // A bare array or number is valid JSON too, but it has no members to read.
    if (!root.is_object()) {
        error = sourceName + ": the file is not a JSON object";
        return false;
    }
    try {
        // Read into a local first and moved only on success, so a refused level leaves the
        // caller's out as it was.
        LevelData data = ReadLevel(root);
        out = std::move(data);
        return true;
    } catch (const Refusal& refusal) {
        error = sourceName + ": member \"" + refusal.member + "\": " + refusal.reason;
        return false;
    }
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error) {
    std::string text;
    // The reader's message gets the path put in front here. ParseLevelJson receives the path as
    // its source name and adds it itself, so its errors are passed on unchanged.
    if (!engine::ReadWholeFile(path, kMaxLevelFileBytes, text, error)) {
        error = path + ": " + error;
        return false;
    }
    return ParseLevelJson(text, path, out, error);
}

// The keys must match those in ReadLevel and ReadTile letter for letter: the reader ignores
// unknown members, so a misspelt key would lose its value without an error unless the member is
// required.
std::string WriteLevelJson(const LevelData& data) {
    ojson out = ojson::object();
    out["mapName"] = data.mapName;
    out["mapNumber"] = data.mapNumber;
    out["allowDropNodes"] = data.allowDropNodes;
    out["allowSplitNodes"] = data.allowSplitNodes;
    out["allowToggleRocks"] = data.allowToggleRocks;
    out["allowToggleLost"] = data.allowToggleLost;
    out["allowToggleFire"] = data.allowToggleFire;
    out["skill_problemSolving"] = data.skill_problemSolving;
    out["skill_logic"] = data.skill_logic;
    out["skill_AttnToDetil"] = data.skill_AttnToDetil;
    out["skill_algorithms"] = data.skill_algorithms;
    out["skill_buildSolutions"] = data.skill_buildSolutions;
    out["tutorialString"] = data.tutorialString;
    out["tutorialImage"] = SpriteJson(data.tutorialImage);
    out["tutorialImage2"] = SpriteJson(data.tutorialImage2);
    out["showHintAtStart"] = data.showHintAtStart;
    ojson panels = ojson::array();
    for (const SpritePath& panel : data.howToPanels) panels.push_back(SpriteJson(panel));
    out["howToPanels"] = std::move(panels);
    out["showSplitPathIntroduction"] = data.showSplitPathIntroduction;
    out["showAffirmationOnWin"] = data.showAffirmationOnWin;
    out["firstMessage"] = data.firstMessage;
    out["secondMessage_1"] = data.secondMessage_1;
    out["secondMessage_2"] = data.secondMessage_2;
    out["firstButtonText"] = data.firstButtonText;
    out["secondButtonText"] = data.secondButtonText;
    out["thirdButtonText"] = data.thirdButtonText;
    out["fourthButtonText"] = data.fourthButtonText;
    out["launchWebsiteWithButton"] = data.launchWebsiteWithButton;
    out["lastLevel"] = data.lastLevel;
    out["bugAboutFacebook"] = data.bugAboutFacebook;
    ojson tiles = ojson::array();
    // A null entry is written as a default tile to hold its place. With a Height of 3, dropping
    // element 2 would move tile (1, 0) from element 3 into the place of (0, 2), and the count
    // would no longer match Width x Height.
    for (const auto& tile : data._savedMap) tiles.push_back(tile ? TileJson(*tile) : TileJson(MapTile()));
    out["_savedMap"] = std::move(tiles);
    out["camPos"] = VectorJson(data.camPos);
    out["Width"] = data.Width;
    out["Height"] = data.Height;
    // Indents by two spaces and leaves non-ASCII letters unescaped. With the replace handler,
    // invalid UTF-8 in a text comes out as the replacement character, where the default handler
    // would throw.
    return out.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n";
}

}  // namespace level
