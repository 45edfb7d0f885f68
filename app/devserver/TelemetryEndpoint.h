#pragma once

#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace devserver {

class DevServerContext;

// Empty when the text is a backlog body {"user_id": GUID, "payload_items": [envelope...]} or a permanent-log
// body (the same with "isPermalog": "True"); otherwise one line saying what is wrong. Every envelope has
// exactly gameId, gameVersion, eventType, timestamp (strings), isDebug (bool) and eventData (object).
std::string CheckTelemetryBody(std::string_view body);

// POST /telemetry: 401 without the --telemetry-key, 415 without JSON, 400 for any other body, else 200.
void RegisterTelemetryEndpoint(httplib::Server& server, DevServerContext& context);

}  // namespace devserver
