/*
 * Starts the driver as a separate process again and again, kills each run after a random delay,
 * lets a final run drain the backlog, and then compares two files. The ledger lists the values
 * whose events were stored, and the accepted file holds the posts the server kept. The runs share
 * one data directory and one ledger, so each starts with what the previous ones left behind. The
 * files are read after the drain has exited, when no driver is writing any more.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "tests/common/DevServer.h"

namespace {

namespace fs = std::filesystem;

// Takes the strings by value because posix_spawn wants mutable, null-terminated arrays: argv
// points into these copies, which live until the call returns. Gives -1 if the process can't be
// started.
pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit code stays zero or positive and a signal comes back negated, so a driver ended by
    // SIGKILL can't be mistaken for one that returned an error code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A driver records and posts events and is killed at a random moment, again and again; a last run posts
// what was left. Every event whose backlog write finished must be kept by the endpoint, and none twice: a
// post repeated after a kill carries the same body and key, and the endpoint keeps it once.
TEST(KillTest, EventsSurviveKillsAndArriveOnce) {
    const int runs = std::getenv("WUMPETS_KILL_RUNS") ? std::atoi(std::getenv("WUMPETS_KILL_RUNS")) : 100;
    const fs::path dir = fs::temp_directory_path() / ("wumpets-kill-" + std::to_string(::getpid()));
    // The ledger is opened for appending and the backlog persists, so leftovers under a reused
    // process id would be counted as this test's events.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string record = (dir / "record.jsonl").string();
    const std::string ledger = (dir / "ledger.txt").string();
    const std::string accepted = (dir / "accepted.jsonl").string();
    testtools::DevServer server({"--telemetry-key", "tk", "--record", record, "--accepted", accepted});
    ASSERT_TRUE(server.ok());

    // The fixed seed repeats the same sequence of delays on each execution, although process
    // timing still varies where in its work a driver is hit.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterMs(20, 700);
    // Each run gets its own block of values: run 3 starts at 300000. The driver sleeps at least 2
    // ms per value, so 700 ms gives about 350 values, far from the next block, and a value seen
    // twice means a repeated event.
    auto driver = [&](const char* mode, int run) {
        return Spawn({WUMPETS_KILL_DRIVER, mode, (dir / "data").string(), server.Url("/telemetry"), "tk",
                      ledger, std::to_string(run * 100000)});
    };
    int killed = 0;
    for (int run = 0; run < runs; ++run) {
        const pid_t pid = driver("record", run);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        ::kill(pid, SIGKILL);
        // A driver that ended by itself before the signal, for example with code 4, is not counted
        // here and makes the later comparison of killed with runs fail.
        killed += Wait(pid) == -SIGKILL;
    }
    const pid_t drain = driver("drain", runs);
    ASSERT_GT(drain, 0);
    EXPECT_EQ(Wait(drain), 0);

    std::set<long> written;
    std::ifstream in(ledger);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) written.insert(std::atol(line.c_str()));
    }
    std::map<long, int> arrived;
    const int posts = static_cast<int>(testtools::RecordLines(record).size());
    int repeatedPosts = 0;  // posts kept although they carried an event kept before
    for (const auto& line : testtools::RecordLines(accepted)) {
        const auto body = nlohmann::json::parse(line);
        bool repeat = false;
        // The increment stands left of the || so that it runs for each item; with repeat first,
        // short-circuiting would stop the counting after the first repeated event.
        for (const auto& item : body["payload_items"])
            repeat = ++arrived[item["eventData"]["exampleInt"].get<long>()] > 1 || repeat;
        repeatedPosts += repeat;
    }
    int lost = 0;
    // Checked in one direction: a value that arrived without being in the ledger is fine, since
    // the kill may have come between the backlog write and the ledger write.
    for (long value : written) lost += arrived.count(value) == 0;
    int twice = 0;
    for (const auto& [value, count] : arrived) twice += count > 1;

    std::cout << "kill test: " << runs << " runs, " << killed << " killed, " << written.size()
              << " events written, " << arrived.size() << " arrived in " << posts << " posts, " << lost
              << " lost, " << twice << " kept more than once (in " << repeatedPosts << " repeated posts)\n";
    RecordProperty("killed", killed);
    RecordProperty("written", static_cast<int>(written.size()));
    RecordProperty("lost", lost);
    RecordProperty("duplicated", twice);
    RecordProperty("repeatedPosts", repeatedPosts);
    EXPECT_EQ(killed, runs);
    // With an empty ledger nothing could be lost, and the checks below would pass without having
    // tested anything.
    EXPECT_GT(written.size(), 0u);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(repeatedPosts, 0);
    fs::remove_all(dir);
}

}  // namespace
