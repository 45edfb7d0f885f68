#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Secrets of the game (the platform's sign-in tokens) in the OS credential store: the desktop's Secret
// Service. When none answers, values live in this process's memory only — never in a file — one log line
// says so, and IsPersistent() turns false, so callers switch automatic sign-in off. Values are never logged;
// names may be. Main thread only; calls may wait on the Secret Service (a local D-Bus round trip).
class CredentialStore {
public:
    // Answers whether the value is kept (in the Secret Service, or in memory when it is unavailable).
    static bool Set(std::string_view name, std::string_view value);
    // The stored value, or nothing when the name holds none.
    static std::optional<std::string> Get(std::string_view name);
    // Removes the name everywhere it is kept; deleting an absent name does nothing and answers true.
    static bool Delete(std::string_view name);

    // True while values reach the Secret Service; false once the store fell back to memory. Asks the
    // service on the first call when nothing else has.
    static bool IsPersistent();

    // Memory only from now on, without asking any service: for tests and runs that must not touch the
    // desktop's keyring. Undone by Reset().
    static void UseMemoryOnly();
    // Forgets the values held in memory and the choice of backing; the next call asks the service again.
    static void Reset();
};

}  // namespace engine
