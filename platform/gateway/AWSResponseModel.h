#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gateway/SerializableDictionay.h"

namespace Corvane::Zentrio {

// What the completion event hands its subscribers.
struct AWSResponseModel {
    // The name under which the response's status line is kept among its headers.
    static constexpr const char* kStatusLineHeader = "STATUS";

    bool isTimeout = false;
    std::string apiHash;
    // The response headers, the status line first under kStatusLineHeader; absent when isTimeout.
    std::optional<SerializableDictionay<std::string, std::string>> apiHeader;
    std::string apiResponse;
    // Always false: results of replayed calls are delivered to nobody.
    bool isCached = false;

    // The status of the response's status line, or -1 without headers or status line.
    int GetStatusCode() const;
};

// The first run of three decimal digits in a status line ("HTTP/1.1 404 Not Found" gives 404), or -1.
int StatusCodeFromStatusLine(std::string_view statusLine);

}  // namespace Corvane::Zentrio
