#pragma once

#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace devserver {

class DevServerContext;

inline constexpr const char* kTelemetryPath = "/telemetry";

// Empty when the text is a backlog body {"user_id": GUID, "payload_items": [envelope...]} or a permanent-log
// body (the same with "isPermalog": "True"); otherwise one line saying what is wrong. Every envelope has
// exactly gameId, gameVersion, eventType, timestamp (strings), isDebug (bool) and eventData (object).
std::string CheckTelemetryBody(std::string_view body);

// POST /telemetry: 400 for a body that is not a telemetry body, else 200 (the gates answer 401 and 415).
void RegisterTelemetryEndpoint(httplib::Server& server, DevServerContext& context);

}  // namespace devserver
