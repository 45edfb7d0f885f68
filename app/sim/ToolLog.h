#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace simcli {

// While alive, the engine's log lines go to `err` as "wumpets-sim: FILE: warning: TEXT", each distinct line
// once, when it first comes; one that came again is listed once more at the end with its count, so a
// warning met at every run of a search is one line, not millions.
class ToolLog {
public:
    ToolLog(std::ostream& err, std::string file);
    ~ToolLog();
    ToolLog(const ToolLog&) = delete;
    ToolLog& operator=(const ToolLog&) = delete;

private:
    void Write(engine::LogLevel level, std::string_view text);

    // Distinct lines kept to count their repeats; past this many, new ones are only counted.
    static constexpr std::size_t kMaxDistinct = 100;

    std::ostream& err_;
    std::string prefix_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::vector<std::string> order_;
    std::size_t notShown_ = 0;
    engine::LogSink previous_;
};

}  // namespace simcli
