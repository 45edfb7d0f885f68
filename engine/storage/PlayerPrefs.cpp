/*
 * Serves typed settings calls from one process-wide SettingsStore, opened on first use. Each call
 * takes the mutex, gets the store through Store(), which reopens it when the data directory has
 * moved, and passes or decodes a StoredValue. The transaction flags sit beside the store rather
 * than in it, so they outlive a closed connection and Commit() can tell that earlier changes are
 * gone.
 */
#include "engine/storage/PlayerPrefs.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/SettingsStore.h"

namespace engine {
namespace {

using storage::SettingsStore;
using storage::StoredValue;

constexpr const char* kFileName = "settings.sqlite3";

struct Shared {
    // Not recursive, so a method holding it must not call another public method here.
    std::mutex mutex;
    std::unique_ptr<SettingsStore> store;
    // A transaction is alive; `lost` when its store was closed or replaced under it.
    bool inTransaction = false;
    bool lost = false;
};

Shared& State() {
    static Shared shared;
    return shared;
}

// One connection per file: reopened only when the data directory has moved. Call with the lock held.
SettingsStore& Store(Shared& shared) {
    const std::string path = (std::filesystem::path(PersistentDataPath()) / kFileName).string();
    if (!shared.store || shared.store->filePath() != path) {
        // Closes the old connection first; assigning alone would open the new store while the old
        // one was still open.
        shared.store.reset();
        shared.store = std::make_unique<SettingsStore>(path);
        // The rest of a transaction whose changes went with the old connection can only be undone.
        if (shared.inTransaction) {
            Log::Error("PlayerPrefs: the store was closed inside a transaction; it will be undone");
            shared.lost = true;
            // Later writes of the same transaction are held back here too, so that Commit() can
            // roll them back instead of leaving half of them stored.
            shared.store->Begin();
        }
    }
    return *shared.store;
}

// The cases follow the order of StoredValue's alternatives and must change with it.
const char* KindName(const StoredValue& value) {
    switch (value.index()) {
        case 0:
            return "an int";
        case 1:
            return "a float";
        default:
            return "a string";
    }
}

// The stored value when it has the wanted kind; otherwise logs and answers nothing.
template <typename T>
const T* Wanted(const std::optional<StoredValue>& stored, std::string_view key, const char* wanted) {
    // An absent key is ordinary and gives the default without a log line.
    if (!stored) return nullptr;
    // Points into `stored`, so the caller must keep that optional alive while using the result.
    if (const T* value = std::get_if<T>(&*stored)) return value;
    Log::Warning("PlayerPrefs: \"" + std::string(key) + "\" holds " + KindName(*stored) + ", not " + wanted +
                 "; answering the default");
    return nullptr;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared).Write(key, StoredValue(static_cast<std::int64_t>(value)));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    const std::optional<StoredValue> stored = Store(shared).Read(key);
    const std::int64_t* value = Wanted<std::int64_t>(stored, key, "an int");
    if (value == nullptr) return defaultValue;
    // Only an outside edit of the file can put a wider number here.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        // For example, 3000000000 is above the 32-bit maximum of 2147483647, and the cast below
        // would change it.
        Log::Warning("PlayerPrefs: \"" + std::string(key) + "\" holds " + std::to_string(*value) +
                     ", out of range for an int; answering the default");
        return defaultValue;
    }
    return static_cast<int>(*value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    // Widening to double is exact, so GetFloat() narrows back to the same float.
    Store(shared).Write(key, StoredValue(static_cast<double>(value)));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    const std::optional<StoredValue> stored = Store(shared).Read(key);
    const double* value = Wanted<double>(stored, key, "a float");
    return value != nullptr ? static_cast<float>(*value) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared).Write(key, StoredValue(std::string(value)));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    const std::optional<StoredValue> stored = Store(shared).Read(key);
    const std::string* value = Wanted<std::string>(stored, key, "a string");
    // Copied out, because `stored` ends with this call.
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    // Looks at the key alone, whatever its type: this can be true while a getter of another type
    // still answers its default.
    return Store(shared).Contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared).Remove(key);
}

void PlayerPrefs::DeleteAll() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared).RemoveAll();
}

bool PlayerPrefs::KeepGoodCopy() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    // The check and the full backup run with the lock held, so other settings calls wait for them.
    return Store(shared).RefreshGoodCopy();
}

void PlayerPrefs::Close() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    // inTransaction stays set, so the next Store() call reopens the file and marks the transaction
    // lost.
    shared.store.reset();
}

PlayerPrefs::Transaction::Transaction() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    if (shared.inTransaction) {
        Log::Error("PlayerPrefs: a transaction is already open; only one at a time");
        // open_ stays false, so this object's Commit() and destructor leave the outer transaction
        // alone.
        return;
    }
    // inTransaction is still false here, so a store opened by this call does not count as lost.
    open_ = Store(shared).Begin();
    shared.inTransaction = open_;
    shared.lost = false;
}

PlayerPrefs::Transaction::~Transaction() {
    if (!open_) return;
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    // Uses the store directly, not Store(), so ending a transaction never opens a file just to
    // undo nothing.
    if (shared.store) shared.store->Rollback();
    shared.inTransaction = false;
}

bool PlayerPrefs::Transaction::Commit() {
    if (!open_) return false;
    // Cleared before the outcome is known: each failing path below has already undone the changes
    // or has no store left, so the destructor has nothing to do.
    open_ = false;
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.inTransaction = false;
    if (!shared.store) return false;
    if (shared.lost) {
        // Undoes what was written since the reopening; the earlier changes went with the old
        // connection.
        shared.store->Rollback();
        return false;
    }
    return shared.store->Commit();
}

}  // namespace engine
