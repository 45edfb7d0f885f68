#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::storage {
namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// SQLite's integrity report runs over several lines; the log wants one short line.
std::string OneLine(std::string_view text) {
    constexpr std::size_t kLongest = 200;
    std::string line;
    for (char c : text.substr(0, kLongest)) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += "; ";
        } else {
            line += c;
        }
    }
    if (text.size() > kLongest) line += "...";
    return line;
}

// Bound text is only read while the statement runs, so no copy is needed.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               static_cast<sqlite3_destructor_type>(nullptr), SQLITE_UTF8);
}

// Resets and unbinds on leaving, so no statement keeps a pointer into a caller's key.
class Running {
public:
    explicit Running(sqlite3_stmt* statement) : statement_(statement) {}
    ~Running() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    sqlite3_stmt* statement_;
};

const char* TypeName(const StoredValue& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) || error;
}

std::optional<StoredValue> Decode(sqlite3_stmt* row, std::string_view key) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const std::string_view typeName = type != nullptr ? type : "";
    const int column = sqlite3_column_type(row, 1);
    if (typeName == "int" && column == SQLITE_INTEGER) {
        return StoredValue(static_cast<std::int64_t>(sqlite3_column_int64(row, 1)));
    }
    if (typeName == "float" && column == SQLITE_FLOAT) return StoredValue(sqlite3_column_double(row, 1));
    // SQLite keeps a NaN as NULL.
    if (typeName == "float" && column == SQLITE_NULL) {
        return StoredValue(std::numeric_limits<double>::quiet_NaN());
    }
    if (typeName == "string" && column == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        return StoredValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1))));
    }
    Log::Warning("PlayerPrefs: the stored value of " + Quoted(key) + " is unreadable; answering the default");
    return std::nullopt;
}

}  // namespace

void SettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) {
    Open();
}

SettingsStore::~SettingsStore() {
    Close();
}

void SettingsStore::Open() {
    std::string reason;
    const OpenResult result = TryOpen(filePath_.c_str(), reason);
    if (result == OpenResult::Ok) return;
    Close();
    if (result == OpenResult::Failed) {
        OpenInMemory("PlayerPrefs: cannot open the settings file " + Quoted(filePath_) + " (" + reason +
                     "); settings are kept in memory for this run");
        return;
    }
    RecoverFromDamage(reason);
}

void SettingsStore::RecoverFromDamage(const std::string& reason) {
    const std::string damaged =
        "PlayerPrefs: the settings file " + Quoted(filePath_) + " is damaged (" + reason + ")";
    const std::optional<std::string> aside = MoveAside();
    if (!aside) {
        OpenInMemory(damaged +
                     " and could not be moved aside; it is left as it is and settings are kept in memory "
                     "for this run");
        return;
    }
    std::string again;
    if (TryOpen(filePath_.c_str(), again) != OpenResult::Ok) {
        Close();
        OpenInMemory(damaged + "; kept it as " + Quoted(*aside) + " but no fresh store could be made (" +
                     again + "); settings are kept in memory for this run");
        return;
    }
    Log::Error(damaged + "; kept it as " + Quoted(*aside) + " and started a fresh store");
}

SettingsStore::OpenResult SettingsStore::TryOpen(const char* path, std::string& reason) {
    int code = sqlite3_open_v2(path, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Only reads until the file is known to be ours, so a file moved aside is kept exactly as found.
        code = CheckReadable(reason);
        if (code == SQLITE_CORRUPT && !reason.empty()) return OpenResult::Damaged;
    }
    if (code == SQLITE_OK) {
        // FULL makes every commit reach the disk before it returns, also in WAL mode.
        code =
            sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }

    const auto prepare = [this](const char* sql, Statement& into) {
        sqlite3_stmt* statement = nullptr;
        const int result = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        into.reset(statement);
        return result;
    };
    for (const auto& [sql, into] : {
             std::pair<const char*, Statement*>{"SELECT type, value FROM settings WHERE key = ?1", &read_},
             {"SELECT 1 FROM settings WHERE key = ?1", &contains_},
             {"INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
              &write_},
             {"DELETE FROM settings WHERE key = ?1", &remove_},
             {"DELETE FROM settings", &removeAll_},
         }) {
        code = prepare(sql, *into);
        if (code != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

int SettingsStore::CheckReadable(std::string& reason) {
    const auto firstRow = [this](const char* sql, std::string* text) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(statement);
        if (code == SQLITE_ROW && text != nullptr) {
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            *text = column != nullptr ? column : "";
        }
        sqlite3_finalize(statement);
        return code;
    };
    std::string verdict;
    int code = firstRow("PRAGMA quick_check", &verdict);
    if (code != SQLITE_ROW) return code;
    if (verdict != "ok") {
        reason = OneLine(verdict);
        return SQLITE_CORRUPT;
    }
    code = firstRow("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", nullptr);
    if (code == SQLITE_DONE) return SQLITE_OK;
    if (code != SQLITE_ROW) return code;
    // A readable database whose table has another shape is some other program's file.
    if (firstRow("SELECT key, type, value FROM settings LIMIT 0", nullptr) != SQLITE_DONE) {
        reason = std::string("not a settings store: ") + sqlite3_errmsg(db_);
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

void SettingsStore::OpenInMemory(const std::string& why) {
    Log::Error(why);
    inMemory_ = true;
    std::string ignored;
    if (TryOpen(":memory:", ignored) != OpenResult::Ok) Close();
}

void SettingsStore::Close() {
    read_.reset();
    contains_.reset();
    write_.reset();
    remove_.reset();
    removeAll_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::optional<std::string> SettingsStore::MoveAside() {
    const std::string base = filePath_ + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
        if (n > 100) return std::nullopt;
        target = base + "-" + std::to_string(n);
    }

    // The write-ahead log belongs to the damaged file: left behind, it would be replayed into the fresh one.
    std::error_code error;
    if (Exists(filePath_ + "-wal")) {
        std::filesystem::rename(filePath_ + "-wal", target + "-wal", error);
        if (error) return std::nullopt;
    }
    std::filesystem::rename(filePath_, target, error);
    if (error) return std::nullopt;
    for (const char* sidecar : {"-shm", "-journal"}) {
        if (Exists(filePath_ + sidecar))
            std::filesystem::rename(filePath_ + sidecar, target + sidecar, error);
    }
    return target;
}

bool SettingsStore::Recovered(int code, const std::string& what, bool change) {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    if (IsDamage(code) && !inMemory_) {
        Close();
        RecoverFromDamage(message);
        if (inTransaction()) ReopenedInTransaction();
        return true;
    }
    Log::Error("PlayerPrefs: could not " + what + ": " + message);
    if (change && transaction_ == Transaction::Open) transaction_ = Transaction::Broken;
    return false;
}

bool SettingsStore::Execute(const char* sql, const std::string& what) {
    if (db_ == nullptr) return false;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    Log::Error("PlayerPrefs: could not " + what + ": " + sqlite3_errmsg(db_));
    return false;
}

void SettingsStore::ReopenedInTransaction() {
    Log::Error("PlayerPrefs: the changes made so far in this transaction are lost; it will be undone");
    transaction_ = Transaction::Broken;
    Execute("BEGIN", "start a transaction");
}

bool SettingsStore::Begin() {
    if (inTransaction()) {
        Log::Error("PlayerPrefs: a transaction is already open; only one at a time");
        return false;
    }
    // IMMEDIATE takes the write lock now, so the commit cannot find another writer in its way.
    if (!Execute("BEGIN IMMEDIATE", "start a transaction")) return false;
    transaction_ = Transaction::Open;
    return true;
}

bool SettingsStore::Commit() {
    if (transaction_ == Transaction::Open && Execute("COMMIT", "commit a transaction")) {
        transaction_ = Transaction::None;
        return true;
    }
    Rollback();
    return false;
}

void SettingsStore::Rollback() {
    if (!inTransaction()) return;
    transaction_ = Transaction::None;
    // A failed statement may already have ended the transaction.
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) Execute("ROLLBACK", "undo a transaction");
}

// Each operation below runs its statement at most twice: once more when the file turned out to be
// damaged mid-run and was replaced. The statement is reset before any recovery closes it.

std::optional<StoredValue> SettingsStore::Read(std::string_view key) {
    for (int attempt = 0; attempt < 2 && read_; ++attempt) {
        int code;
        {
            Running running(read_.get());
            BindText(read_.get(), 1, key);
            code = sqlite3_step(read_.get());
            if (code == SQLITE_ROW) return Decode(read_.get(), key);
        }
        if (code == SQLITE_DONE || !Recovered(code, "read " + Quoted(key), false)) return std::nullopt;
    }
    return std::nullopt;
}

bool SettingsStore::Contains(std::string_view key) {
    for (int attempt = 0; attempt < 2 && contains_; ++attempt) {
        int code;
        {
            Running running(contains_.get());
            BindText(contains_.get(), 1, key);
            code = sqlite3_step(contains_.get());
        }
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE || !Recovered(code, "look up " + Quoted(key), false)) return false;
    }
    return false;
}

void SettingsStore::Write(std::string_view key, const StoredValue& value) {
    for (int attempt = 0; attempt < 2 && write_; ++attempt) {
        int code;
        {
            sqlite3_stmt* statement = write_.get();
            Running running(statement);
            BindText(statement, 1, key);
            BindText(statement, 2, TypeName(value));
            if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                sqlite3_bind_int64(statement, 3, *integer);
            } else if (const auto* real = std::get_if<double>(&value)) {
                sqlite3_bind_double(statement, 3, *real);
            } else {
                BindText(statement, 3, std::get<std::string>(value));
            }
            code = sqlite3_step(statement);
        }
        if (code == SQLITE_DONE || !Recovered(code, "store " + Quoted(key), true)) return;
    }
}

void SettingsStore::Remove(std::string_view key) {
    for (int attempt = 0; attempt < 2 && remove_; ++attempt) {
        int code;
        {
            Running running(remove_.get());
            BindText(remove_.get(), 1, key);
            code = sqlite3_step(remove_.get());
        }
        if (code == SQLITE_DONE || !Recovered(code, "delete " + Quoted(key), true)) return;
    }
}

void SettingsStore::RemoveAll() {
    for (int attempt = 0; attempt < 2 && removeAll_; ++attempt) {
        int code;
        {
            Running running(removeAll_.get());
            code = sqlite3_step(removeAll_.get());
        }
        if (code == SQLITE_DONE || !Recovered(code, "delete every key", true)) return;
    }
}

}  // namespace engine::storage
