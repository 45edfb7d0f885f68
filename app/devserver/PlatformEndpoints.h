#pragma once

namespace httplib {
class Server;
}

namespace devserver {

class DevServerContext;

inline constexpr const char* kPlatformBasePath = "/platform";

// The account platform's endpoints, served beside the telemetry endpoint under the base path "/platform"
// (so the client's base URL is http://127.0.0.1:PORT/platform): the seven POST endpoints "/zentrians/..."
// and the pictures of badges and ads they name, "/platform/pictures/NAME.png". They read --accounts,
// --platform-key and --token-ttl from the context's options. Tokens are issued at sign-in and checked on
// every call; a refresh renews the access token it is given. Secrets in a body are redacted in the record.
void RegisterPlatformEndpoints(httplib::Server& server, DevServerContext& context);

}  // namespace devserver
