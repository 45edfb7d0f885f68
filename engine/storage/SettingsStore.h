#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

// What a key holds: an integer, a float (kept as a double) or a string.
using StoredValue = std::variant<std::int64_t, double, std::string>;

// One key-value table in one SQLite file, written through: a write is on disk when it returns.
// Each open of a sound file refreshes a last good copy beside it ("<file>.last-good"). A damaged file is
// moved aside (kept next to it) and a fresh store made from every value that can still be read from it,
// the last good copy answering for what cannot. A file that can be read but not written is read into
// memory for this run; one that cannot be used at all leaves its last good copy, or else an empty store,
// in memory for this run. Each of these is logged once.
// Not thread-safe; PlayerPrefs serialises access.
class SettingsStore {
public:
    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& filePath() const { return filePath_; }
    // True when the file could not be used and values live only as long as this object.
    bool inMemory() const { return inMemory_; }

    // Empty when the key is absent or its stored value is unreadable (the latter is logged).
    std::optional<StoredValue> Read(std::string_view key);
    bool Contains(std::string_view key);
    // True when the change is made (inside a transaction: made in it); false after logging.
    bool Write(std::string_view key, const StoredValue& value);
    bool Remove(std::string_view key);
    void RemoveAll();

    // A transaction over the sets and deletes that follow. Begin fails (logged) when one is open already.
    // Commit answers false, and undoes everything since Begin, when any change inside failed or the file
    // was replaced meanwhile; Rollback undoes everything since Begin.
    bool Begin();
    bool Commit();
    void Rollback();
    bool inTransaction() const { return transaction_ != Transaction::None; }

    // True when the latest failed statement failed because the disk (or the file's quota) is full.
    bool lastFailureWasFull() const;

    // Refreshes the last good copy when the file is in use and sound, outside a transaction; false when not.
    bool RefreshGoodCopy();

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class OpenResult { Ok, Damaged, Failed };

    void Open();
    // Moves the damaged file aside and starts a fresh store holding every value that can still be read
    // from it, and for the keys it cannot answer, the last good copy's values.
    void RecoverFromDamage(const std::string& reason);
    // The values of a file that can be read but not written (the store, or its last good copy when the
    // store cannot be used), copied into memory for this run; logs `why` once. False when unreadable.
    bool OpenCopyInMemory(const std::string& path, const std::string& why);
    // Replaces the last good copy with the open store (which has just passed its check).
    bool KeepGoodCopy();
    std::string goodCopyPath() const;
    int Prepare(std::string& reason);
    OpenResult TryOpen(const char* path, std::string& reason);
    // SQLITE_OK when the open file is a sound database that is empty or holds our table; on
    // SQLITE_CORRUPT `reason` says what is wrong.
    int CheckReadable(std::string& reason);
    void OpenInMemory(const std::string& why);
    void Close();
    // Runs SQL that answers no rows; false (logged as `what`) when it fails.
    bool Execute(const char* sql, const std::string& what);
    // After a reopen inside a transaction: the changes made so far are gone, so the rest are collected
    // in a transaction that can only be undone.
    void ReopenedInTransaction();
    std::optional<std::string> MoveAside();
    // After a failed statement: true when the file was found damaged and replaced, so the statement
    // is worth one more run; false (after logging `what` failed) otherwise. A failed `change` inside a
    // transaction makes the transaction fail.
    bool Recovered(int code, const std::string& what, bool change);

    enum class Transaction { None, Open, Broken };

    std::string filePath_;
    bool inMemory_ = false;
    Transaction transaction_ = Transaction::None;
    int lastFailure_ = 0;
    sqlite3* db_ = nullptr;
    Statement read_;
    Statement contains_;
    Statement write_;
    Statement remove_;
    Statement removeAll_;
};

}  // namespace engine::storage
