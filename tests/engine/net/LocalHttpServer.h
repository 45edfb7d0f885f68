#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace engine::net::testing {

// A real HTTP server on 127.0.0.1 and an ephemeral port, serving on its own thread while the test runs.
class LocalHttpServer {
public:
    // A plain server, or one speaking TLS (an httplib::SSLServer).
    explicit LocalHttpServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                             std::string scheme = "http")
        : server_(std::move(server)), scheme_(std::move(scheme)) {}
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& routes() { return *server_; }

    // Call after the routes are set.
    void Start() {
        // One request per connection: otherwise stopping waits out the keep-alive of the client's pool.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = 0;
};

// A server with a freshly made self-signed certificate for 127.0.0.1: valid in every respect but trust.
std::unique_ptr<httplib::Server> MakeUntrustedTlsServer();

// A port on 127.0.0.1 where nothing listens (bound once to learn a free number, then released).
int UnusedLocalPort();

}  // namespace engine::net::testing
