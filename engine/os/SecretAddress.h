#pragma once

#include <string>
#include <string_view>

namespace engine::os {

// True for an address a password, a token or an API key may travel to: https, or plain http to 127.0.0.1 or
// localhost only; never with a user name or password inside. Otherwise false with `why` set, naming the
// address as `what` ("the platform address") and never quoting it.
bool IsSecretSafeAddress(std::string_view url, std::string_view what, std::string& why);

}  // namespace engine::os
