/*
 * Finds the numeric status of a response in the status line stored among its headers, giving -1
 * for a response that was not delivered.
 */
#include "platform/gateway/AWSResponseModel.h"

namespace Corvane::Zentrio {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

int StatusCodeFromStatusLine(std::string_view statusLine) {
    // Adding 3 to i, not subtracting it from the unsigned size, keeps the bound from wrapping on
    // lines shorter than three characters.
    for (std::size_t i = 0; i + 3 <= statusLine.size(); ++i) {
        if (IsDigit(statusLine[i]) && IsDigit(statusLine[i + 1]) && IsDigit(statusLine[i + 2])) {
            return (statusLine[i] - '0') * 100 + (statusLine[i + 1] - '0') * 10 + (statusLine[i + 2] - '0');
        }
    }
    return -1;
}

int AWSResponseModel::GetStatusCode() const {
    if (!apiHeader) return -1;
    const std::string* line = apiHeader->Find(kStatusLineHeader);
    return line == nullptr ? -1 : StatusCodeFromStatusLine(*line);
}

}  // namespace Corvane::Zentrio
