/*
 * Holds one platform call and converts it to and from a single line of JSON. The headers are
 * written twice, as an object and as JSON text inside a string, but reading takes them from the
 * text alone. Reading stops at the first bad member and gives no partly filled record.
 */
#include "platform/gateway/AWSRequestModel.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/gateway/PlatformJson.h"

namespace Corvane::Zentrio {

using nlohmann::json;

AWSRequestModel::AWSRequestModel(std::string apiUrl_, std::string apiParameters_,
                                 const HeaderDictionary* header, std::string apiPayload_,
                                 std::string apiMethod_, bool isCached_, std::string basicGETOverrideURL_)
    : apiUrl(std::move(apiUrl_)),
      apiParameters(std::move(apiParameters_)),
      apiPayload(std::move(apiPayload_)),
      apiMethod(std::move(apiMethod_)),
      isCached(isCached_),
      basicGETOverrideURL(std::move(basicGETOverrideURL_)) {
    // A null header pointer is allowed and leaves the headers empty.
    if (header != nullptr) apiHeader = HeaderDictionary(header->dict);
}

namespace {

// The hook must run before keys and vals are read, since these lists are the serialised form of
// the dictionary. It changes the object, hence the non-const reference.
json HeaderJson(HeaderDictionary& headers) {
    headers.OnBeforeSerialize();
    return json{{"keys", headers.keys}, {"vals", headers.vals}};
}

bool ReadStringList(const json& object, const char* name, std::vector<std::string>& out) {
    auto it = object.find(name);
    // A missing list counts as empty, not as an error. On a wrong item the earlier ones are
    // already in out, so the caller must discard it.
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    for (const json& item : *it) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

}  // namespace

std::string AWSRequestModel::ToJsonLine() {
    const json headers = HeaderJson(apiHeader);
    // An indent of -1 keeps the text on one line. By default dump throws on invalid UTF-8; replace
    // puts in a substitution character instead.
    apiHeaderShadow = headers.dump(-1, ' ', false, json::error_handler_t::replace);
    const json line{{"apiUrl", apiUrl},
                    {"apiParameters", apiParameters},
                    {"apiHeader", headers},
                    {"apiPayload", apiPayload},
                    {"apiMethod", apiMethod},
                    {"isCached", isCached},
                    {"apiHeaderShadow", apiHeaderShadow},
                    {"shadowHash", shadowHash},
                    {"basicGETOverrideURL", basicGETOverrideURL}};
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<AWSRequestModel> AWSRequestModel::FromJsonLine(std::string_view line, std::string& why) {
    auto parsed = ParseJsonText(line, why);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    AWSRequestModel model;
    if (!ReadTextMembers(*parsed,
                         {{"apiUrl", &model.apiUrl},
                          {"apiParameters", &model.apiParameters},
                          {"apiPayload", &model.apiPayload},
                          {"apiMethod", &model.apiMethod},
                          {"apiHeaderShadow", &model.apiHeaderShadow},
                          {"shadowHash", &model.shadowHash},
                          {"basicGETOverrideURL", &model.basicGETOverrideURL}},
                         why))
        return std::nullopt;
    // A missing flag keeps the default false; only a wrong type fails.
    if (auto it = parsed->find("isCached"); it != parsed->end()) {
        if (!it->is_boolean()) {
            why = "\"isCached\" is not a boolean";
            return std::nullopt;
        }
        model.isCached = it->get<bool>();
    }
    if (!model.apiHeaderShadow.empty()) {
        auto headers = ParseJsonText(model.apiHeaderShadow, why);
        if (!headers || !headers->is_object() || !ReadStringList(*headers, "keys", model.apiHeader.keys) ||
            !ReadStringList(*headers, "vals", model.apiHeader.vals)) {
            // Keeps the parser's reason when the text was not JSON; text that parsed but has the
            // wrong shape, such as a keys member holding a number, gets this message.
            if (why.empty() || headers) why = "\"apiHeaderShadow\" is not a header dictionary";
            return std::nullopt;
        }
        // Runs after both lists are filled, because the dictionary is rebuilt from them.
        model.apiHeader.OnAfterDeserialize();
    }
    return model;
}

}  // namespace Corvane::Zentrio
