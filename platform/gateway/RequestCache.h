#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gateway/AWSRequestModel.h"

namespace Corvane::Zentrio {

// The file of failed calls waiting to be replayed: one serialized AWSRequestModel per line.
class RequestCache {
public:
    // A cache file beyond this (or one that is not a regular file) is moved aside, never read.
    static constexpr std::uintmax_t kMaxFileBytes = 32u * 1024u * 1024u;

    // Creates the file empty when it does not exist.
    static void Touch(const std::string& path);
    // Appends the record as one line. A call that carries a password or a token is refused (logged): those
    // never go to a file. The API key header is left out; the gateway adds it again when replaying.
    static bool Append(const std::string& path, AWSRequestModel request);
    // Takes the first non-empty line out of the file (it is blanked where it stands) and answers its
    // record; every other line stays, in order; once none is left the file is emptied. A line that is not
    // a record is dropped with a log line and the next one is tried. Each line is read once however long
    // the drain.
    static std::optional<AWSRequestModel> TakeNext(const std::string& path);

    // True when the payload names a password or a token member.
    static bool CarriesCredentials(const AWSRequestModel& request);
};

}  // namespace Corvane::Zentrio
