#pragma once

#include <optional>
#include <string>

#include "platform/gateway/AWSRequestModel.h"

namespace Corvane::Zentrio {

// The file of failed calls waiting to be replayed: one serialized AWSRequestModel per line.
class RequestCache {
public:
    // Creates the file empty when it does not exist.
    static void Touch(const std::string& path);
    // Appends the record as one line. A call that carries a password or a token is refused (logged): those
    // never go to a file. The API key header is left out; the gateway adds it again when replaying.
    static bool Append(const std::string& path, AWSRequestModel request);
    // Takes the first non-empty line out of the file and answers its record; every other line stays, in
    // order. A line that is not a record is dropped with a log line and the next one is tried.
    static std::optional<AWSRequestModel> TakeNext(const std::string& path);

    // True when the payload names a password or a token member.
    static bool CarriesCredentials(const AWSRequestModel& request);
};

}  // namespace Corvane::Zentrio
