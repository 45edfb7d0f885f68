/*
 * Gives each telemetry test its own data directory and fresh library state, and offers helpers to
 * run frames and to read and write files. SetUp prepares the directory, resets the state and
 * registers the settings, in that order. A test may then change the settings before it calls
 * LoadSettings or starts a manager. TearDown clears the state and deletes the directory.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PersistentData.h"
#include "telemetry/runtime/EventRecorderSettings.h"
#include "telemetry/runtime/GameEventManager.h"

namespace telemetry::testing {

// A headless runtime with the library's shared state reset, a private data directory and a registered
// settings asset the test may change before the manager starts.
class TelemetryFixture : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together with the process id keep tests apart even when several
        // processes run at once.
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterized tests have a slash in their names, which would otherwise create nested
        // directories.
        for (char& c : name) c = (c == '/' ? '-' : c);
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("wumpets-telemetry-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier run with the same process id may have left.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::SetPersistentDataPath(dataDir_.string());
        GameEventManager::ResetLibraryState();
        settings = std::make_shared<EventRecorderSettingsSO>();
        settings->eventId = "wumpets-test";
        settings->applicationVersion = "0.1.0";
        settings->targetEndpoint = std::make_shared<EventRecorderEndpointSO>();
        // The registered pointer is the member itself, so changes made through settings reach the
        // library.
        engine::Resources::Register<EventRecorderSettingsSO>(EventRecorderConstants::SettingsResourcePath,
                                                             settings);
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        GameEventManager::ResetLibraryState();
        engine::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir_);
    }

    // Makes the registered settings the loaded ones without a manager.
    void LoadSettings() { ASSERT_EQ(EventRecorderSettingsSO::GetInstance(), settings); }

    // Runs frames paced to real time (5 ms each) until done() or the time is up; answers done().
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        // This step stays in force after the call returns.
        SetFrameStep(0.005);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        // The condition is tested before the first frame, so one that already holds runs no
        // frames.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A file that cannot be opened reads as an empty string, so check existence separately where
    // the difference matters.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // Replaces any earlier content. The temporary stream closes at the end of the statement,
        // so the text can be read back at once.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path dataDir_;
    std::shared_ptr<EventRecorderSettingsSO> settings;
};

}  // namespace telemetry::testing
