// Feeds outside bytes to the readers of the library's files: the backlog / permanent-log text, a backlog
// file on disk (which may be moved aside) and the device id file. The first byte picks the reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "telemetry/runtime/EventFiles.h"
#include "telemetry/runtime/EventRecorderId.h"
#include "telemetry/runtime/EventRecorderStorage.h"

namespace {

namespace fs = std::filesystem;

const fs::path& DataDir() {
    static const fs::path dir = fs::temp_directory_path() / ("wumpets-fuzz-" + std::to_string(::getpid()));
    return dir;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::SetPersistentDataPath(DataDir().string());
    std::atexit([] {
        std::error_code error;
        fs::remove_all(DataDir(), error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const telemetry::EventFileText read = telemetry::ReadEventFileText(content);
            // What reads as events is one JSON array: the body the poster sends.
            if (read.kind == telemetry::EventFileText::Kind::Events)
                Check(nlohmann::json::accept(read.arrayText));
            break;
        }
        case 1: {
            const engine::Guid user = *engine::Guid::Parse("00000000-0000-4000-8000-000000000001");
            const std::string path = telemetry::EventRecorderStorage::GetBacklogFilePath(user);
            fs::remove_all(DataDir());
            WriteFile(path, content);
            std::string array;
            const bool events = telemetry::EventRecorderStorage::TryGetBacklogString(user, array);
            // Events are read, or the file is empty, or it was moved aside whole.
            if (!events && fs::exists(path + ".damaged")) {
                std::string moved, error;
                Check(telemetry::ReadWholeFile(path + ".damaged", moved, error) && moved == content);
            }
            break;
        }
        default: {
            fs::remove_all(DataDir());
            WriteFile(telemetry::EventRecorderId::UserIDFilePath(), content);
            telemetry::EventRecorderId::InitId(telemetry::EventIdMode::Device);
            const engine::Guid id = telemetry::EventRecorderId::GetCurrentId();
            Check(!id.IsEmpty() || engine::Guid::Parse(content).has_value());
            std::string kept, error;
            Check(telemetry::ReadWholeFile(telemetry::EventRecorderId::UserIDFilePath(), kept, error));
            Check(kept == content || kept == id.ToString());
            break;
        }
    }
    return 0;
}
