// zentrio-devserver: a local stand-in for the telemetry collection endpoint and the account platform.
#include <httplib.h>
#include <pthread.h>
#include <sys/prctl.h>

#include <csignal>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/devserver/DevServerContext.h"
#include "app/devserver/DevServerOptions.h"
#include "app/devserver/PlatformEndpoints.h"
#include "app/devserver/TelemetryEndpoint.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << devserver::kUsage;
            return 0;
        }
    }
    std::string error;
    const auto options = devserver::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "zentrio-devserver: " << error << "\n" << devserver::kUsage;
        return 2;
    }

    // A test that dies takes its server with it instead of leaving it holding the test's output open.
    if (options->exitWithParent) prctl(PR_SET_PDEATHSIG, SIGTERM);

    // SIGINT and SIGTERM end the server from a watcher thread; every other thread keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    devserver::DevServerContext context(*options);
    httplib::Server server;
    // The game's largest post (a telemetry backlog) is capped at 4 MiB.
    server.set_payload_max_length(8u * 1024u * 1024u);
    // A client that sends its headers slowly, or not at all, gives its worker back within seconds, and a
    // crowd of them cannot take every worker.
    server.set_read_timeout(5, 0);
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // One request per connection: a stop never waits for an idle client's keep-alive to run out.
    server.set_keep_alive_max_count(1);
    // Address reuse for quick restarts, but no port sharing: a second server on a busy port must fail
    // rather than take half of the first one's requests.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    context.RegisterGates(server, {{devserver::kTelemetryPath, false, options->telemetryKey},
                                   {devserver::kPlatformBasePath, true, options->platformKey}});
    devserver::RegisterTelemetryEndpoint(server, context);
    devserver::RegisterPlatformEndpoints(server, context);
    context.RegisterFallback(server);

    // Loopback only: the dev server is never reachable from another machine.
    const char* const host = "127.0.0.1";
    int port = options->port;
    if (port == 0) {
        port = server.bind_to_any_port(host);
    } else if (!server.bind_to_port(host, port)) {
        port = -1;
    }
    if (port <= 0) {
        std::cerr << "zentrio-devserver: cannot listen on " << host << ":" << options->port << "\n";
        return 1;
    }
    std::cout << "listening on " << host << ":" << port << std::endl;

    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        context.Stop();
        server.stop();
    });
    const bool ok = server.listen_after_bind();
    if (!ok) {
        // Listening ended without a stop signal: wake the watcher so it can be joined.
        pthread_kill(watcher.native_handle(), SIGTERM);
    }
    watcher.join();
    return ok ? 0 : 1;
}
