/*
 * Takes each request of a cpp-httplib development server through one chain of steps. The
 * pre-routing gates refuse a POST with a wrong path, key or content type while its body is still
 * unread. What passes is recorded as a JSON line, delayed, perhaps failed on purpose, and then
 * handed to its endpoint; the fallback answers 404 for what no endpoint took. Worker threads share
 * the two output files, the failure count and the stop flag, under separate mutexes, and no method
 * here holds two of them at once.
 */
#include "app/devserver/DevServerContext.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace devserver {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Expects a name already passed through Lower; "X-Api-Key" as sent would not match.
bool IsSecretHeader(const std::string& lowerName) {
    return lowerName == "x-api-key" || lowerName == "authorization";
}

// Equal length and bytes, without stopping at the first difference.
bool SameKey(const std::string& given, const std::string& expected) {
    // One counter indexes both strings below, so unequal lengths must leave here or the shorter
    // would be read past its end.
    if (given.size() != expected.size()) return false;
    // Collects the differing bits of all bytes: equal bytes add 0, while 'a' (0x61) against 'b'
    // (0x62) adds 0x03, and a bit once set stays set.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

// True when no array or object in the text (strings skipped) opens deeper than maxDepth: checked before
// any parse, so a body of a million brackets costs one pass and no recursion.
bool NestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so the quote in "a\"[" does not end the string and
            // the bracket after it is still text.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[{" passes and "[{[" fails at its third bracket.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Only depth is judged: an empty text or one that is not JSON also gets here, and the parser
    // decides about its syntax.
    return true;
}

// The body as the record keeps it: secrets of a JSON object replaced, anything else as it came.
std::string RedactedBody(const std::string& body) {
    if (!NestingWithin(body, DevServerContext::kMaxNesting)) return "[nested too deeply]";
    // With exceptions turned off a malformed body becomes a discarded value, which is no object
    // and so is returned unchanged.
    nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
    if (!document.is_object()) return body;
    bool changed = false;
    for (const char* secret : {"password", "accessToken", "refreshToken"}) {
        if (document.contains(secret)) {
            document[secret] = "[redacted]";
            changed = true;
        }
    }
    // A changed body is serialised anew, with its keys sorted and its spacing gone; an unchanged
    // one keeps its exact bytes.
    return changed ? document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : body;
}

// Opens a file the server appends to. Opening a pipe for writing waits for a reader, so the server would
// never listen: anything there that is not a regular file is refused with one line.
void OpenForAppending(const std::string& path, const char* what, std::ofstream& stream) {
    // An option not given leaves the stream closed, which AcceptOnce tests with is_open().
    if (path.empty()) return;
    std::error_code error;
    // The error_code form does not throw. A missing file does not count as existing, so it goes on
    // to open(), which creates it; /dev/null exists but is no regular file and is refused.
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::cerr << "zentrio-devserver: the " << what << " file " << path
                  << " is not a regular file; nothing is written to it\n";
        return;
    }
    // Appending keeps the lines of earlier runs.
    stream.open(path, std::ios::app | std::ios::binary);
    if (!stream) std::cerr << "zentrio-devserver: cannot open the " << what << " file " << path << "\n";
}

}  // namespace

// failuresLeft_ reads options_, not the moved-from parameter; this works because the class
// declares options_ first. A file that cannot be opened is reported but does not stop
// construction.
DevServerContext::DevServerContext(DevServerOptions options)
    : options_(std::move(options)), failuresLeft_(options_.failNext) {
    OpenForAppending(options_.recordFile, "record", record_);
    OpenForAppending(options_.acceptedFile, "accepted", accepted_);
}

// Testing the key and writing the line happen under one lock, so of two simultaneous posts with
// the same key exactly one gets true, and lines never mix.
bool DevServerContext::AcceptOnce(const httplib::Request& request) {
    const std::string key = request.get_header_value("Idempotency-Key");
    std::lock_guard lock(acceptedMutex_);
    // insert() reports whether the key is new. A post without a key skips the set and is taken
    // every time.
    if (!key.empty() && !acceptedKeys_.insert(key).second) return false;
    if (accepted_.is_open()) {
        // Parsing and dumping again folds a body sent over several lines into a single one.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        accepted_ << body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        accepted_.flush();
    }
    return true;
}

void DevServerContext::RegisterGates(httplib::Server& server, std::vector<Gate> gates) {
    // The lambda owns the gates but only points to this context, which must therefore outlive the
    // server's use of the handler.
    server.set_pre_routing_handler(
        [this, gates = std::move(gates)](const httplib::Request& request, httplib::Response& response) {
            using Outcome = httplib::Server::HandlerResponse;
            // Other methods pass untouched; they end at their own endpoints or in the fallback,
            // which does its own recording.
            if (request.method != "POST") return Outcome::Unhandled;
            // The first matching gate decides, so order counts when gates overlap. A prefix gate
            // for "/a" takes "/a/b" but neither "/ab" nor "/a" itself.
            const auto gate = std::find_if(gates.begin(), gates.end(), [&](const Gate& g) {
                return g.prefix ? request.path.rfind(g.path + "/", 0) == 0 : request.path == g.path;
            });
            if (gate == gates.end()) {
                AnswerError(response, 404, "no such endpoint");
            } else if (CheckApiKey(request, response, gate->key) && CheckJsonContentType(request, response)) {
                // Unhandled lets httplib read the body and look for the endpoint; Handled below
                // sends the answer already filled in.
                return Outcome::Unhandled;
            }
            Record(request, response.status);
            return Outcome::Handled;
        });
}

bool DevServerContext::CheckNesting(const httplib::Request& request, httplib::Response& response) {
    if (NestingWithin(request.body, kMaxNesting)) return true;
    AnswerError(response, 400, "the body is nested deeper than " + std::to_string(kMaxNesting) + " levels");
    return false;
}

void DevServerContext::PostJson(httplib::Server& server, const std::string& path, Handler handler) {
    server.Post(path, [this, handler = std::move(handler)](const httplib::Request& request,
                                                           httplib::Response& response) {
        if (!CheckNesting(request, response)) {
            Record(request, response.status);
            return;
        }
        // Recorded before the delay, so requests that are still waiting or about to fail show up
        // too.
        Record(request);
        Delay();
        if (Stopping()) {
            // Cut short by a stop: the answer must not claim a delivery the test then throws away.
            AnswerError(response, 503, "the server is stopping");
            return;
        }
        // With --fail-next 2, the first two requests to reach this point get 503 and the third
        // reaches the handler. Bodies refused for nesting use up no failure.
        if (TakeFailure()) {
            AnswerError(response, 503, "failing on request (--fail-next)");
            return;
        }
        handler(request, response);
    });
}

void DevServerContext::RegisterFallback(httplib::Server& server) {
    const auto fallback = [this](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        AnswerError(response, 404, "no such endpoint");
    };
    // httplib keeps a handler list per method, so the catch-all has to be registered for each one.
    server.Get(".*", fallback);
    server.Post(".*", fallback);
    server.Put(".*", fallback);
    server.Patch(".*", fallback);
    server.Delete(".*", fallback);
    server.Options(".*", fallback);
}

void DevServerContext::Record(const httplib::Request& request, int refusedWith) {
    if (options_.recordFile.empty()) return;
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        const std::string key = Lower(name);
        const std::string shown = IsSecretHeader(key) ? "[redacted]" : value;
        // Names that differ only in case share one entry, their values joined with a comma,
        // because a JSON object holds a key once.
        if (headers.contains(key)) {
            headers[key] = headers[key].get<std::string>() + ", " + shown;
        } else {
            headers[key] = shown;
        }
    }
    nlohmann::json line = {{"method", request.method}, {"path", request.path}, {"headers", headers}};
    if (refusedWith != 0) {
        line["refused"] = refusedWith;
        line["body"] = "";
    } else if (request.body.size() > kMaxRecordedBody) {
        // Exactly 1048576 bytes are still written out; one more gives "[1048577 bytes]".
        line["body"] = "[" + std::to_string(request.body.size()) + " bytes]";
    } else {
        line["body"] = RedactedBody(request.body);
    }
    // Bodies that are not UTF-8 are kept readable instead of failing the whole line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The text is finished before locking, so the mutex covers just the write and each line lands
    // in one piece.
    std::lock_guard lock(recordMutex_);
    record_ << text << '\n';
    record_.flush();
}

void DevServerContext::Delay() {
    if (options_.delayMs <= 0) return;
    std::unique_lock lock(faultMutex_);
    // The wait releases the mutex, so several requests can be delayed side by side. The predicate
    // ignores spurious wake-ups and ends the wait at once if Stop() has already run.
    stopping_.wait_for(lock, std::chrono::milliseconds(options_.delayMs), [this] { return stopped_; });
}

bool DevServerContext::Stopping() {
    std::lock_guard lock(faultMutex_);
    return stopped_;
}

// Test and decrement share one lock: with one failure left, two simultaneous requests cannot both
// take it.
bool DevServerContext::TakeFailure() {
    std::lock_guard lock(faultMutex_);
    if (failuresLeft_ <= 0) return false;
    --failuresLeft_;
    return true;
}

bool DevServerContext::CheckApiKey(const httplib::Request& request, httplib::Response& response,
                                   const std::string& expectedKey) {
    // An empty expected key refuses everyone, even a client sending an empty header. Exactly one
    // header is required, since get_header_value returns just one of several.
    const bool ok = !expectedKey.empty() && request.get_header_value_count("x-api-key") == 1 &&
                    SameKey(request.get_header_value("x-api-key"), expectedKey);
    if (!ok) AnswerError(response, 401, "missing or wrong x-api-key");
    return ok;
}

bool DevServerContext::CheckJsonContentType(const httplib::Request& request, httplib::Response& response) {
    // A charset parameter is allowed; the media type itself must be application/json.
    std::string type = Lower(request.get_header_value("Content-Type"));
    // "Application/JSON; charset=utf-8" ends up as "application/json". Without a semicolon find()
    // gives npos and the whole text stays; a missing header leaves an empty text and so 415.
    type = type.substr(0, type.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
               type.end());
    const bool ok = type == "application/json";
    if (!ok) AnswerError(response, 415, "Content-Type must be application/json");
    return ok;
}

void DevServerContext::AnswerError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    // dump() throws on text that is not UTF-8, so messages must not carry raw request bytes.
    response.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
}

void DevServerContext::Stop() {
    {
        // Setting the flag under the mutex keeps a Delay() that has just tested it from missing
        // the notification. The flag is never cleared, so later delays end at once.
        std::lock_guard lock(faultMutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
}

}  // namespace devserver
