/*
 * Stands in as the engine's log sink while the object lives, printing each distinct line once and
 * counting repeats. Write does the counting, and the destructor puts the former sink back and
 * prints the totals.
 */
#include "app/sim/ToolLog.h"

namespace simcli {
namespace {

const char* LevelWord(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug:
            return "debug";
        case engine::LogLevel::Info:
            return "note";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
    }
    return "note";
}

}  // namespace

ToolLog::ToolLog(std::ostream& err, std::string file)
    : err_(err), prefix_("wumpets-sim: " + (file.empty() ? std::string() : file + ": ")) {
    // The sink holds this object's address, so the object must stay in place until its destructor
    // has replaced the sink.
    previous_ =
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) { Write(level, text); });
}

ToolLog::~ToolLog() {
    // Comes first, so that no log line reaches the object while it is being taken down.
    engine::Log::SetSink(std::move(previous_));
    for (const std::string& line : order_) {
        const std::size_t count = counts_.find(line)->second;
        if (count > 1) err_ << line << " (" << count << " times in all)\n";
    }
    if (notShown_ > 0) err_ << prefix_ << notShown_ << " further log line(s) not shown\n";
    err_.flush();
}

void ToolLog::Write(engine::LogLevel level, std::string_view text) {
    std::string line = prefix_ + LevelWord(level) + ": " + std::string(text);
    if (const auto found = counts_.find(line); found != counts_.end()) {
        ++found->second;
        return;
    }
    // Known lines were handled above, so they are still counted once the table is full.
    if (counts_.size() >= kMaxDistinct) {
        ++notShown_;
        return;
    }
    err_ << line << '\n';
    // Copied here before the next statement moves the line away.
    order_.push_back(line);
    counts_.emplace(std::move(line), 1);
}

}  // namespace simcli
