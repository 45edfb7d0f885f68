#pragma once

namespace httplib {
class Server;
}

namespace devserver {

class DevServerContext;

// The account platform's endpoints, served beside the telemetry endpoint. They read --accounts,
// --platform-key and --token-ttl from the context's options.
void RegisterPlatformEndpoints(httplib::Server& server, DevServerContext& context);

}  // namespace devserver
