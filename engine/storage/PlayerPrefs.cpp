#include "engine/storage/PlayerPrefs.h"

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/SettingsStore.h"

namespace engine {
namespace {

using storage::SettingsStore;
using storage::StoredValue;

constexpr const char* kFileName = "settings.sqlite3";

struct Shared {
    std::mutex mutex;
    std::unique_ptr<SettingsStore> store;
    // A transaction is alive; `lost` when its store was closed or replaced under it.
    bool inTransaction = false;
    bool lost = false;
    // Changes a store could not take, newest value per key (nothing for a deletion): reads answer them
    // and the next transaction or SaveUnsaved writes them again.
    std::map<std::string, std::optional<StoredValue>, std::less<>> unsaved;
    bool unsavedForFullDisk = false;
    // What the open transaction changed, in order, for keeping it when it cannot be stored.
    std::vector<std::pair<std::string, std::optional<StoredValue>>> changes;
};

Shared& State() {
    static Shared shared;
    return shared;
}

// One connection per file: reopened only when the data directory has moved. Call with the lock held.
SettingsStore& Store(Shared& shared) {
    const std::string path = (std::filesystem::path(PersistentDataPath()) / kFileName).string();
    if (!shared.store || shared.store->filePath() != path) {
        // What the old file could not take belongs to it, not to another data directory.
        if (shared.store && shared.store->filePath() != path) {
            shared.unsaved.clear();
            shared.unsavedForFullDisk = false;
        }
        shared.store.reset();
        shared.store = std::make_unique<SettingsStore>(path);
        // The rest of a transaction whose changes went with the old connection can only be undone.
        if (shared.inTransaction) {
            Log::Error("PlayerPrefs: the store was closed inside a transaction; it will be undone");
            shared.lost = true;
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

// The value of a key: one not yet stored first, else the store's.
std::optional<StoredValue> Lookup(Shared& shared, std::string_view key) {
    SettingsStore& store = Store(shared);
    if (const auto it = shared.unsaved.find(key); it != shared.unsaved.end()) return it->second;
    return store.Read(key);
}

bool Apply(SettingsStore& store, std::string_view key, const std::optional<StoredValue>& value) {
    return value ? store.Write(key, *value) : store.Remove(key);
}

// A set (or, with nothing, a delete). A key waiting to be stored again waits with its new value, so the
// old one can never be read back.
void Change(Shared& shared, std::string_view key, std::optional<StoredValue> value) {
    SettingsStore& store = Store(shared);
    const auto waiting = shared.unsaved.find(key);
    if (shared.inTransaction) {
        Apply(store, key, value);
        if (waiting != shared.unsaved.end()) waiting->second = value;
        shared.changes.emplace_back(std::string(key), std::move(value));
    } else if (waiting != shared.unsaved.end()) {
        waiting->second = std::move(value);
    } else if (!Apply(store, key, value)) {
        // Kept rather than lost: read back this run and written again at the next checkpoint.
        shared.unsavedForFullDisk = store.lastFailureWasFull();
        shared.unsaved.emplace(std::string(key), std::move(value));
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
    Change(shared, key, StoredValue(static_cast<std::int64_t>(value)));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    const std::optional<StoredValue> stored = Lookup(shared, key);
    const std::int64_t* value = Wanted<std::int64_t>(stored, key, "an int");
    if (value == nullptr) return defaultValue;
    // Only an outside edit of the file can put a wider number here.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        Log::Warning("PlayerPrefs: \"" + std::string(key) + "\" holds " + std::to_string(*value) +
                     ", out of range for an int; answering the default");
        return defaultValue;
    }
    return static_cast<int>(*value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Change(shared, key, StoredValue(static_cast<double>(value)));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    const std::optional<StoredValue> stored = Lookup(shared, key);
    const double* value = Wanted<double>(stored, key, "a float");
    return value != nullptr ? static_cast<float>(*value) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Change(shared, key, StoredValue(std::string(value)));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    const std::optional<StoredValue> stored = Lookup(shared, key);
    const std::string* value = Wanted<std::string>(stored, key, "a string");
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    SettingsStore& store = Store(shared);
    if (const auto it = shared.unsaved.find(key); it != shared.unsaved.end()) return it->second.has_value();
    return store.Contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Change(shared, key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared).RemoveAll();
    shared.unsaved.clear();
    shared.unsavedForFullDisk = false;
}

bool PlayerPrefs::HasUnsaved() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared);
    return !shared.unsaved.empty();
}

bool PlayerPrefs::UnsavedForFullDisk() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    Store(shared);
    return !shared.unsaved.empty() && shared.unsavedForFullDisk;
}

bool PlayerPrefs::InMemoryOnly() {
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    return Store(shared).inMemory();
}

bool PlayerPrefs::SaveUnsaved() {
    if (!HasUnsaved()) return true;
    // A transaction takes what waits and forgets it once stored.
    Transaction transaction;
    return transaction.CommitOrKeep();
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
        return;
    }
    SettingsStore& store = Store(shared);
    open_ = store.Begin();
    shared.inTransaction = open_;
    shared.lost = false;
    shared.changes.clear();
    if (!open_) return;
    // What an earlier commit could not store goes with this one.
    for (const auto& [key, value] : shared.unsaved) Apply(store, key, value);
}

PlayerPrefs::Transaction::~Transaction() {
    if (!open_) return;
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    if (shared.store) shared.store->Rollback();
    shared.inTransaction = false;
    shared.changes.clear();
}

bool PlayerPrefs::Transaction::Commit() {
    return Finish(false);
}

bool PlayerPrefs::Transaction::CommitOrKeep() {
    return Finish(true);
}

bool PlayerPrefs::Transaction::Finish(bool keep) {
    if (!open_) return false;
    open_ = false;
    Shared& shared = State();
    std::lock_guard lock(shared.mutex);
    shared.inTransaction = false;
    std::vector<std::pair<std::string, std::optional<StoredValue>>> changes = std::move(shared.changes);
    shared.changes.clear();
    bool stored = false;
    if (shared.store && !shared.lost) {
        stored = shared.store->Commit();
    } else if (shared.store) {
        shared.store->Rollback();
    }
    if (stored) {
        if (!shared.unsaved.empty()) Log::Info("PlayerPrefs: the changes kept in memory are stored now");
        shared.unsaved.clear();
        shared.unsavedForFullDisk = false;
        return true;
    }
    if (keep) {
        for (auto& [key, value] : changes) shared.unsaved[key] = std::move(value);
        shared.unsavedForFullDisk = shared.store && shared.store->lastFailureWasFull();
        Log::Error("PlayerPrefs: " + std::to_string(shared.unsaved.size()) +
                   " change(s) could not be stored; they are kept in memory and tried again later");
    }
    return false;
}

}  // namespace engine
