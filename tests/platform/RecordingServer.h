#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/engine/net/LocalHttpServer.h"

namespace Corvane::Zentrio::testing {

// A local server that keeps every POST it gets and answers each path with a set body (status 200).
class RecordingServer {
public:
    struct Request {
        std::string path, body;
        std::size_t contentTypeLines = 0;
    };

    RecordingServer() {
        server_.routes().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            requests_.push_back({req.path, req.body, req.get_header_value_count("Content-Type")});
            auto answer = answers_.find(req.path);
            res.set_content(answer == answers_.end() ? std::string("{\"code\":0}") : answer->second,
                            "application/json");
        });
        server_.Start();
    }

    void Answer(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        // A second body for the same path replaces the first.
        answers_[path] = std::move(body);
    }
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        // Returns a copy, so the test can read it while further requests come in.
        return requests_;
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(server_.port()); }

private:
    engine::net::testing::LocalHttpServer server_;
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::map<std::string, std::string> answers_;
};

}  // namespace Corvane::Zentrio::testing
