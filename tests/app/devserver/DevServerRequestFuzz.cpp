// Arbitrary requests to the dev server, served in-process on a loopback port with its gates, endpoints,
// record and accounts. "@TOKEN@" in the input stands for a live access token of a
// signed-in account whose game is registered, so the handlers past the token check are reached too. Every
// request is answered, or the connection closed, without fault.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <httplib.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "app/devserver/DevServerContext.h"
#include "app/devserver/DevServerOptions.h"
#include "app/devserver/PlatformEndpoints.h"
#include "app/devserver/TelemetryEndpoint.h"

namespace {

constexpr const char* kPlatformKey = "fuzz-platform-key";
constexpr const char* kTelemetryKey = "fuzz-telemetry-key";

struct Served {
    std::filesystem::path folder;
    devserver::DevServerContext* context = nullptr;
    httplib::Server server;
    int port = 0;
    std::string token;
};

Served& TheServer();

// Sends the bytes on a fresh connection; answers everything that came back until the server closed it.
std::string Exchange(std::string_view request) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(TheServer().port));
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) __builtin_trap();
    timeval wait{10, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t put = send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
    }
    // No half-close: the server takes a closed reading side for a client that left and answers nothing.
    // A request that never ends waits out the server's short read time-out instead.
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = recv(socket, buffer, sizeof(buffer), 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    close(socket);
    return answer;
}

std::string Post(const std::string& path, const std::string& body) {
    return Exchange("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nx-api-key: " + kPlatformKey +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n\r\n" + body);
}

Served& TheServer() {
    static Served* served = [] {
        auto* made = new Served;
        made->folder =
            std::filesystem::temp_directory_path() / ("wumpets-devserver-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(made->folder);
        std::ofstream(made->folder / "accounts.json")
            << R"([{"email":"ana@example.com","password":"fuzz-password","firstName":"Ana","lastName":"Lee",)"
               R"("zid":"Z1","zip":"12345","badges":["helloWorldCompleted"]}])";
        devserver::DevServerOptions options;
        options.telemetryKey = kTelemetryKey;
        options.platformKey = kPlatformKey;
        options.accountsFile = (made->folder / "accounts.json").string();
        options.recordFile = (made->folder / "record.jsonl").string();
        options.acceptedFile = (made->folder / "accepted.jsonl").string();
        made->context = new devserver::DevServerContext(options);
        made->server.set_payload_max_length(8u * 1024u * 1024u);
        made->server.set_read_timeout(0, 50 * 1000);
        made->server.set_keep_alive_max_count(1);
        made->context->RegisterGates(made->server, {{devserver::kTelemetryPath, false, kTelemetryKey},
                                                    {devserver::kPlatformBasePath, true, kPlatformKey}});
        devserver::RegisterTelemetryEndpoint(made->server, *made->context);
        devserver::RegisterPlatformEndpoints(made->server, *made->context);
        made->context->RegisterFallback(made->server);
        made->port = made->server.bind_to_any_port("127.0.0.1");
        std::thread([made] { made->server.listen_after_bind(); }).detach();
        while (!made->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return made;
    }();
    return *served;
}

std::string SignIn() {
    const std::string answer =
        Post("/platform/zentrians/login", R"({"email":"ana@example.com","password":"fuzz-password"})");
    const std::size_t at = answer.find("\"accessToken\":\"");
    if (at == std::string::npos) __builtin_trap();
    const std::size_t start = at + 15;
    std::string token = answer.substr(start, answer.find('"', start) - start);
    Post("/platform/zentrians/registergame",
         R"({"accessToken":")" + token + R"(","game":"corvanegames.wumpets"})");
    return token;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheServer().token = SignIn();
    return 0;
}

// The input is a request's head (request line and headers, one per line) and, after a blank line, its
// body. The framing is made sound here (CRLF line ends and the body's length, unless the head gives its
// own), so the inputs reach the server's gates and handlers instead of waiting out its read time-out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at; (at = input.find("@TOKEN@")) != std::string::npos;)
        input.replace(at, 7, TheServer().token);
    const std::size_t split = input.find("\n\n");
    const std::string head = input.substr(0, split);
    const std::string body = split == std::string::npos ? std::string() : input.substr(split + 2);
    std::string request;
    bool sized = false;
    for (std::size_t start = 0; start <= head.size();) {
        std::size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        sized = sized || lower.rfind("content-length:", 0) == 0 || lower.rfind("transfer-encoding:", 0) == 0;
        request += line + "\r\n";
        start = end + 1;
    }
    if (!sized) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    Exchange(request);
    // The record and the accepted posts would otherwise grow over a long run.
    for (const char* name : {"record.jsonl", "accepted.jsonl"}) {
        std::error_code error;
        if (std::filesystem::file_size(TheServer().folder / name, error) > (16u << 20))
            std::filesystem::resize_file(TheServer().folder / name, 0, error);
    }
    return 0;
}
