/*
 * Keeps one process-wide assertion handler and runs it before logging and aborting.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

AssertHandler& CurrentHandler() {
    static AssertHandler handler;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

void AssertFailed(const char* expression, const char* file, int line) {
    // A handler that throws skips the log and the abort; one that returns still ends in abort, as
    // [[noreturn]] requires.
    if (CurrentHandler()) CurrentHandler()(expression, file, line);
    Log::Error(std::string("assertion failed: ") + expression + " at " + file + ":" + std::to_string(line));
    std::abort();
}

}  // namespace engine
