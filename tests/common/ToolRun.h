#pragma once

// Runs one of the project's command-line programs from a test and collects what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testtools {

struct ToolResult {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output, line by line
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with its arguments (each passed as one word), standard input closed; output goes
// through files in a folder named after the running test, so parallel tests never share one.
inline ToolResult RunTool(const std::string& program, const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(tag.begin(), tag.end(), '/', '-');
    const fs::path dir =
        fs::temp_directory_path() / ("wumpets-tool-" + std::to_string(::getpid()) + "-" + tag);
    fs::create_directories(dir);
    std::string command = Quote(program);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string()) + " </dev/null";

    ToolResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream out(ReadAll(dir / "out"));
    for (std::string line; std::getline(out, line);) result.lines.push_back(line);
    result.err = ReadAll(dir / "err");
    fs::remove_all(dir);
    return result;
}

}  // namespace testtools
