// Records events through the library's complete path while its processing loop writes and posts them,
// until it is killed ("record"), or posts what earlier runs left and exits ("drain"). Every value whose
// event has reached the backlog file is appended to the ledger, one per line.
//
//   telemetry_kill_driver record|drain DATA_DIR ENDPOINT KEY LEDGER FIRST_VALUE
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/net/HttpPumpHook.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PersistentData.h"
#include "puzzle/recording/EventRecorderExample.h"
#include "telemetry/runtime/EventPoster.h"
#include "telemetry/runtime/EventRecorderId.h"
#include "telemetry/runtime/EventRecorderStorage.h"
#include "telemetry/runtime/GameEventManager.h"

int main(int argc, char** argv) {
    // Exit codes tell the caller what happened: 2 for a wrong argument count, 3 when the ledger
    // can't be opened, 4 when a ledger write falls short, 1 when a drain runs out of time, and 0
    // otherwise.
    if (argc != 7) {
        std::cerr << "usage: telemetry_kill_driver record|drain DATA_DIR ENDPOINT KEY LEDGER FIRST_VALUE\n";
        return 2;
    }
    const bool record = std::string(argv[1]) == "record";
    engine::SetPersistentDataPath(argv[2]);

    engine::Runtime runtime;
    engine::net::HttpPumpHook pump(runtime);
    auto settings = std::make_shared<telemetry::EventRecorderSettingsSO>();
    settings->eventId = "kill-test";
    settings->applicationVersion = "0.0.0";
    settings->eventIdMode = telemetry::EventIdMode::Device;
    settings->postInterval = 0.2f;
    settings->processInterval = 0.1f;
    settings->backlogPostDelay = 0.05f;
    settings->postTimeoutSeconds = 5.0f;
    settings->targetEndpoint = std::make_shared<telemetry::EventRecorderEndpointSO>(
        telemetry::EventRecorderEndpointSO{argv[3], argv[4]});
    // Registered before the manager component is added, so a lookup by this path while the manager
    // starts already finds these settings.
    engine::Resources::Register<telemetry::EventRecorderSettingsSO>(
        telemetry::EventRecorderConstants::SettingsResourcePath, settings);
    engine::GameObject::Create("GameEventManager")->AddComponent<telemetry::GameEventManager>();
    const engine::Guid user = telemetry::EventRecorderId::GetCurrentId();

    // O_APPEND without O_TRUNC keeps the lines of earlier runs and puts new ones after them.
    // Writing through the descriptor leaves no user-space buffer, so a line handed to the kernel
    // outlasts the killed process.
    const int ledger = ::open(argv[5], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (ledger < 0) return 3;
    long next = std::atol(argv[6]);
    // Values recorded but not yet known to be in the backlog file. A kill drops them, which is
    // right: the ledger must not promise an event that may not have reached the file.
    std::string pending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (record) {
            auto data = std::make_shared<telemetry::EventRecorderExample::ExampleGameEvent>();
            data->exampleInt = static_cast<std::int32_t>(next);
            telemetry::GameEventManager::RecordEvent(user, data);
            pending += std::to_string(next++) + "\n";
        }
        runtime.RunFrame();
        // Once a frame ends with no buffer waiting, everything recorded so far has been written,
        // so the batch may go to the ledger. This order matters: a kill between the two writes
        // leaves an event that can arrive without being listed, while the reverse order would list
        // events that were never stored.
        if (!telemetry::EventRecorderStorage::BuffersReady() && !pending.empty()) {
            if (::write(ledger, pending.data(), pending.size()) != static_cast<ssize_t>(pending.size()))
                return 4;
            pending.clear();
        }
        // A drain is done when three things hold together: the backlog routine has ended, no post
        // is waiting, and the user's backlog holds no events. Until then the loop keeps running
        // frames.
        if (!record && !telemetry::GameEventManager::BacklogRoutine().IsRunning() &&
            !telemetry::EventPoster::WaitingForPost() &&
            !telemetry::EventRecorderStorage::HasBacklogEvents(user))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return record ? 0 : 1;
}
