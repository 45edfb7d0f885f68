/*
 * Keeps named secrets in the desktop's Secret Service through libsecret, or in a map in this
 * process when the service cannot be used. The first call that needs to know probes the service,
 * and the answer is held in one shared State. A later failure to store or read switches the run to
 * memory, and it stays there until Reset. The libsecret calls are synchronous, so a caller waits
 * for the service to answer.
 */
#include "engine/storage/CredentialStore.h"

#include <algorithm>
#include <functional>
#include <map>

#include <libsecret/secret.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kApplication = "wumpets";

enum class Backing { Undecided, SecretService, MemoryOnly };

struct State {
    Backing backing = Backing::Undecided;
    // Set once the service answered in this run, so deletes reach it even after a later fall-back.
    bool serviceSeen = false;
    // Filled only while the service is not in use, so after a fall-back it holds none of the
    // values stored in the service earlier.
    std::map<std::string, std::string, std::less<>> memory;
};

State& TheState() {
    static State state;
    return state;
}

// Built once and kept for the life of the process. Its attribute names must match the "app" and
// "name" pairs passed to each libsecret call, and changing the schema's name would hide items
// already stored under it.
const SecretSchema* Schema() {
    static const SecretSchema* schema =
        secret_schema_new("Wumpets.Credential", SECRET_SCHEMA_NONE, "app", SECRET_SCHEMA_ATTRIBUTE_STRING,
                          "name", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
    return schema;
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards. Null is
// allowed and gives "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return message;
}

void Wipe(std::string& value) {
    // Has to come before clear(), which sets the length to zero and would leave nothing to
    // overwrite.
    std::fill(value.begin(), value.end(), '\0');
    value.clear();
}

void FallBackToMemory(const std::string& reason) {
    State& state = TheState();
    // Returning early keeps the warning to one for each switch to memory.
    if (state.backing == Backing::MemoryOnly) return;
    state.backing = Backing::MemoryOnly;
    Log::Warning("CredentialStore: the Secret Service is unavailable (" + reason +
                 "); credentials are kept in memory only and automatic sign-in is off");
}

// A lookup of a name nobody stores: it answers "nothing" from a working service and fails without one.
void Decide() {
    State& state = TheState();
    if (state.backing != Backing::Undecided) return;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "app", kApplication, "name",
                                               "(availability probe)", nullptr);
    if (found != nullptr) secret_password_free(found);
    if (error != nullptr) {
        FallBackToMemory(TakeMessage(error));
        return;
    }
    state.backing = Backing::SecretService;
    state.serviceSeen = true;
}

}  // namespace

// Also answers true when the value went only into memory; IsPersistent tells the two apart.
bool CredentialStore::Set(std::string_view name, std::string_view value) {
    Decide();
    State& state = TheState();
    const std::string key(name);
    if (state.backing == Backing::SecretService) {
        // libsecret needs a null-terminated string, which a string_view does not promise, hence
        // the copy; it is wiped straight after the call.
        std::string secret(value);
        const std::string label = "Wumpets: " + key;
        GError* error = nullptr;
        const gboolean stored =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                       nullptr, &error, "app", kApplication, "name", key.c_str(), nullptr);
        Wipe(secret);
        if (stored && error == nullptr) return true;
        FallBackToMemory("storing \"" + key + "\" failed: " + TakeMessage(error));
    }
    auto [entry, added] = state.memory.try_emplace(key);
    // Overwrites the old value before the new one replaces it.
    if (!added) Wipe(entry->second);
    entry->second.assign(value);
    return true;
}

std::optional<std::string> CredentialStore::Get(std::string_view name) {
    Decide();
    State& state = TheState();
    if (state.backing == Backing::SecretService) {
        const std::string key(name);
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "app", kApplication, "name",
                                                   key.c_str(), nullptr);
        if (error == nullptr) {
            // No result and no error means the service works but has no such item, so this is not
            // a reason to fall back.
            if (found == nullptr) return std::nullopt;
            std::string value(found);
            secret_password_free(found);
            return value;
        }
        FallBackToMemory("reading \"" + key + "\" failed: " + TakeMessage(error));
    }
    const auto entry = state.memory.find(name);
    if (entry == state.memory.end()) return std::nullopt;
    return entry->second;
}

bool CredentialStore::Delete(std::string_view name) {
    Decide();
    State& state = TheState();
    bool removed = true;
    // Tests serviceSeen and not the backing, so a value stored before a fall-back is still removed
    // from the service.
    if (state.serviceSeen) {
        const std::string key(name);
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "app", kApplication, "name", key.c_str(),
                                   nullptr);
        // Only an error counts as failure. Deleting a name that was never stored answers true.
        if (error != nullptr) {
            // A token left behind would sign the next run in again: say so, though the value stays unnamed.
            Log::Warning("CredentialStore: could not remove \"" + key +
                         "\" from the Secret Service: " + TakeMessage(error));
            removed = false;
        }
    }
    if (const auto entry = state.memory.find(name); entry != state.memory.end()) {
        Wipe(entry->second);
        state.memory.erase(entry);
    }
    return removed;
}

bool CredentialStore::IsPersistent() {
    Decide();
    return TheState().backing == Backing::SecretService;
}

void CredentialStore::UseMemoryOnly() {
    State& state = TheState();
    state.backing = Backing::MemoryOnly;
    // Keeps Delete away from the service as well, even if it had answered before.
    state.serviceSeen = false;
}

// Wipes and drops the values in memory and leaves the service's items alone. The next call probes
// the service again.
void CredentialStore::Reset() {
    State& state = TheState();
    for (auto& [key, value] : state.memory) Wipe(value);
    state.memory.clear();
    state.backing = Backing::Undecided;
    state.serviceSeen = false;
}

}  // namespace engine
