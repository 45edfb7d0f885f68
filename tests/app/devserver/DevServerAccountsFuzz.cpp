// Arbitrary bytes as the dev server's --accounts file: read whole or refused with one line, never a fault.

#include <unistd.h>

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/devserver/DevServerContext.h"
#include "app/devserver/DevServerOptions.h"
#include "app/devserver/PlatformEndpoints.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused file is said on the error stream; a fuzzer would drown in those lines.
    static std::ostringstream quiet;
    std::cerr.rdbuf(quiet.rdbuf());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("wumpets-accounts-fuzz-" + std::to_string(getpid()) + ".json");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    devserver::DevServerOptions options;
    options.accountsFile = path.string();
    options.platformKey = "key";
    devserver::DevServerContext context(options);
    httplib::Server server;
    devserver::RegisterPlatformEndpoints(server, context);
    return 0;
}
