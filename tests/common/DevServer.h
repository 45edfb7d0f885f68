#pragma once

// Starts zentrio-devserver on a free port of 127.0.0.1 for one test and stops it afterwards.
//
//   testtools::DevServer server({"--telemetry-key", "k", "--record", recordPath});
//   ASSERT_TRUE(server.ok());
//   std::string url = server.Url("/telemetry");   // "http://127.0.0.1:PORT/telemetry"
//
// The test target needs the binary's path and a build dependency:
//   target_compile_definitions(t PRIVATE WUMPETS_DEVSERVER_BINARY="$<TARGET_FILE:zentrio-devserver>")
//   add_dependencies(t zentrio-devserver)
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; it is used to pass the test's environment on to
// the child.
extern char** environ;

namespace testtools {

class DevServer {
public:
#ifdef WUMPETS_DEVSERVER_BINARY
    explicit DevServer(std::vector<std::string> args)
        : DevServer(WUMPETS_DEVSERVER_BINARY, std::move(args)) {}
#endif
    // "--port 0" is added unless args name a port, and "--exit-with-parent" always: a test that dies takes
    // its server with it.
    DevServer(const std::string& binary, std::vector<std::string> args) {
        bool hasPort = false;
        for (const auto& arg : args) hasPort = hasPort || arg == "--port";
        std::vector<std::string> line{binary, "--exit-with-parent"};
        if (!hasPort) line.insert(line.end(), {"--port", "0"});
        line.insert(line.end(), args.begin(), args.end());
        args = std::move(line);

        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << binary;
            return;
        }
        firstLine_ = ReadFirstLine(out[0]);
        ::close(out[0]);
        const std::string prefix = "listening on 127.0.0.1:";
        if (firstLine_.rfind(prefix, 0) == 0) port_ = std::atoi(firstLine_.c_str() + prefix.size());
        if (port_ <= 0) ADD_FAILURE() << "the dev server's first line was \"" << firstLine_ << "\"";
    }

    ~DevServer() {
        Stop();
    }
    // A copy would own the same process, and both destructors would try to stop it.
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool ok() const {
        return port_ > 0;
    }
    int port() const {
        return port_;
    }
    const std::string& firstLine() const {
        return firstLine_;
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Ends the server with SIGTERM (SIGKILL after 10 s) and answers its exit code, or -1.
    int Stop() {
        // Makes repeated calls harmless: after an explicit Stop, the destructor gets the stored
        // code and does not signal a pid that was already collected.
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // With WNOHANG, 0 means the child is still running, so this checks every 5 ms until it
        // ends or the deadline passes.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
        // A child ended by a signal has no exit code, so the server must handle SIGTERM and exit
        // by itself for a test to see one.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }

private:
    static std::string ReadFirstLine(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Waiting in slices of 100 ms lets the loop notice the deadline even when the server
            // stays silent.
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) continue;
            char c = 0;
            // One byte at a time, so nothing past the newline is consumed. If the child exits
            // early, read returns 0 and the partial line is returned.
            if (::read(fd, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        return line;
    }

    pid_t pid_ = -1;
    int port_ = 0;
    int exitCode_ = -1;
    std::string firstLine_;
};

// The request record the server wrote with --record, one JSON text per line.
inline std::vector<std::string> RecordLines(const std::string& path) {
    std::vector<std::string> lines;
    // A file that cannot be opened gives an empty list.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testtools
