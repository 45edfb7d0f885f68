#pragma once

#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/devserver/DevServerOptions.h"

namespace devserver {

// What every endpoint of the dev server shares: the options, the request record and the fault switches.
// Handlers run on the server's worker threads; every member is safe to call from any of them.
class DevServerContext {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit DevServerContext(DevServerOptions options);
    DevServerContext(const DevServerContext&) = delete;
    DevServerContext& operator=(const DevServerContext&) = delete;

    const DevServerOptions& options() const { return options_; }

    // Registers a JSON POST endpoint (its key and content type are the gates' to check). Before the
    // handler runs, a body nested deeper than the game's readers allow answers 400, the request is
    // recorded, the delay is served and a pending --fail-next answers 503.
    void PostJson(httplib::Server& server, const std::string& path, Handler handler);
    // Where POST requests may go and the key each wants: a path, or with prefix set every path under it.
    struct Gate {
        std::string path;
        bool prefix = false;
        std::string key;
    };
    // Refuses a POST before its body is read: to a path no gate names (404), without the gate's
    // "x-api-key" (401) or without a JSON Content-Type (415). Refused requests are recorded without body.
    void RegisterGates(httplib::Server& server, std::vector<Gate> gates);
    // Records and answers 404 for whatever no endpoint took. Register it after every endpoint.
    void RegisterFallback(httplib::Server& server);

    // The pieces PostJson is made of, for endpoints that need another order.
    // Appends the request as one JSON line (method, path, headers, body) when --record was given; the
    // values of "x-api-key" and "Authorization", and a JSON body's "password", "accessToken" and
    // "refreshToken", are written as "[redacted]". A refused request (its status given) is recorded
    // without its body, and a body beyond kMaxRecordedBody only by its size.
    void Record(const httplib::Request& request, int refusedWith = 0);
    // False after filling a 400 answer for a body nested deeper than kMaxNesting.
    static bool CheckNesting(const httplib::Request& request, httplib::Response& response);
    static constexpr int kMaxNesting = 32;
    static constexpr std::size_t kMaxRecordedBody = 1024u * 1024u;
    // Waits --delay-ms, or less when the server is stopping.
    void Delay();
    // True (and counts one down) while --fail-next failures are left.
    bool TakeFailure();
    // False after filling a 401 answer.
    static bool CheckApiKey(const httplib::Request& request, httplib::Response& response,
                            const std::string& expectedKey);
    // False after filling a 415 answer.
    static bool CheckJsonContentType(const httplib::Request& request, httplib::Response& response);
    // A JSON answer {"error": message} with the status.
    static void AnswerError(httplib::Response& response, int status, const std::string& message);

    // True the first time a telemetry post's "Idempotency-Key" (or a post without one) is taken, and then
    // its body goes to the --accepted file; false for a key taken before, which is answered but not kept.
    bool AcceptOnce(const httplib::Request& request);

    // Ends every Delay() at once; called when the server stops. Requests still being served then answer 503.
    void Stop();
    bool Stopping();
    // Guards state that endpoints keep between requests (accounts, tokens, counters).
    std::mutex& stateMutex() { return stateMutex_; }

private:
    DevServerOptions options_;
    std::mutex recordMutex_;
    std::ofstream record_;
    std::mutex faultMutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    int failuresLeft_ = 0;
    std::mutex stateMutex_;
    std::mutex acceptedMutex_;
    std::ofstream accepted_;
    std::set<std::string> acceptedKeys_;
};

}  // namespace devserver
