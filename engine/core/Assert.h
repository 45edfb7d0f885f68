#pragma once

#include <functional>

namespace engine {

// A failed assertion is a programmer's mistake, not bad data. The default handler logs and aborts;
// tests may install one that throws so the mistake can be observed.
using AssertHandler = std::function<void(const char* expression, const char* file, int line)>;

AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

}  // namespace engine

#define WUMPETS_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : ::engine::AssertFailed(#expr, __FILE__, __LINE__))
