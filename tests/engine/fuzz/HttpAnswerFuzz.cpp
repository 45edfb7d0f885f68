// Arbitrary bytes as a server's whole answer (status line, headers, body) to the game's HTTP client, over
// a real loopback connection. The first byte picks the call: even a text POST, odd a picture GET (which
// follows redirects and decodes). Every answer ends the transfer without fault, within the client's caps,
// and its headers go into the platform's header dictionary as they are.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "platform/gateway/SerializableDictionay.h"

namespace {

// Answers every connection with the current input, then closes it.
class RawServer {
public:
    RawServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            __builtin_trap();
        port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    void SetAnswer(std::string_view answer) {
        std::lock_guard lock(mutex_);
        answer_.assign(answer);
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            timeval wait{0, 200 * 1000};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
            // The request is read first, so closing never resets a connection with unread bytes.
            std::string request;
            char buffer[4096];
            const auto complete = [&request] {
                const std::size_t end = request.find("\r\n\r\n");
                // A POST carries the two bytes "{}" after its headers.
                return end != std::string::npos && (request.starts_with("GET") || request.size() >= end + 6);
            };
            while (!complete()) {
                const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<std::size_t>(put);
            }
            shutdown(client, SHUT_RDWR);
            close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

RawServer& Server() {
    static RawServer* server = new RawServer();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool picture = (data[0] & 1u) != 0;
    Server().SetAnswer(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::shared_ptr<engine::net::HttpRequest> request =
        picture ? engine::net::HttpRequest::GetPicture(Server().Url("/picture.png"))
                : engine::net::HttpRequest::Post(Server().Url("/platform/zentrians/login"), "{}",
                                                 {{"Content-Type", "application/json"}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!request->isDone()) {
        if (std::chrono::steady_clock::now() > deadline) __builtin_trap();
        engine::net::PumpAll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (request->text().size() > engine::net::HttpRequest::kMaxBodyBytes) __builtin_trap();
    if (request->result() == engine::net::HttpResult::Success && request->hasError()) __builtin_trap();
    for (const char c : request->statusLine() + request->error()) {
        if (c == '\r' || c == '\n' || c == '\0') __builtin_trap();
    }
    for (const auto& [name, value] : request->responseHeaders()) {
        if (name.find_first_of("\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            __builtin_trap();
    }
    (void)request->GetResponseHeader("Content-Type");
    (void)request->GetResponseHeader("location");

    // The platform keeps an answer's headers in its dictionary: the last of a repeated name wins, and the
    // dictionary survives its own serializing.
    Corvane::Zentrio::SerializableDictionay<std::string, std::string> headers;
    std::map<std::string, std::string> last;
    for (const auto& [name, value] : request->responseHeaders()) {
        headers.Set(name, value);
        last[name] = value;
    }
    headers.OnBeforeSerialize();
    Corvane::Zentrio::SerializableDictionay<std::string, std::string> stored;
    stored.keys = headers.keys;
    stored.vals = headers.vals;
    stored.OnAfterDeserialize();
    if (headers.size() != last.size() || stored.size() != last.size()) __builtin_trap();
    for (const auto& [name, value] : last) {
        const std::string* found = headers.Find(name);
        const std::string* kept = stored.Find(name);
        if (found == nullptr || *found != value || kept == nullptr || *kept != value) __builtin_trap();
    }
    return 0;
}
