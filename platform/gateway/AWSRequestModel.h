#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gateway/SerializableDictionay.h"

namespace Corvane::Zentrio {

using HeaderDictionary = SerializableDictionay<std::string, std::string>;

// One queued platform call. It owns its own copy of the caller's headers.
struct AWSRequestModel {
    std::string apiUrl;
    std::string apiParameters;
    HeaderDictionary apiHeader;
    std::string apiPayload;
    std::string apiMethod;
    bool isCached = false;
    std::string apiHeaderShadow;
    std::string shadowHash;
    std::string basicGETOverrideURL;

    AWSRequestModel() = default;
    AWSRequestModel(std::string apiUrl, std::string apiParameters, const HeaderDictionary* header,
                    std::string apiPayload, std::string apiMethod, bool isCached,
                    std::string basicGETOverrideURL);

    // The record as one line of JSON, members named like the fields; the headers travel in
    // "apiHeaderShadow" (refreshed here) as {"keys":[…],"vals":[…]}.
    std::string ToJsonLine();
    // A record read back from such a line, its headers taken from "apiHeaderShadow"; nothing (with `why`)
    // when the line is not such an object or a member has the wrong type.
    static std::optional<AWSRequestModel> FromJsonLine(std::string_view line, std::string& why);
};

}  // namespace Corvane::Zentrio
