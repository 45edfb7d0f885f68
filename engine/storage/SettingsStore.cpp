#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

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

// Reads columns (first, first + 1) as a type name and a value.
std::optional<StoredValue> DecodeColumns(sqlite3_stmt* row, int first) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, first));
    const std::string_view typeName = type != nullptr ? type : "";
    const int value = first + 1;
    const int column = sqlite3_column_type(row, value);
    if (typeName == "int" && column == SQLITE_INTEGER) {
        return StoredValue(static_cast<std::int64_t>(sqlite3_column_int64(row, value)));
    }
    if (typeName == "float" && column == SQLITE_FLOAT) return StoredValue(sqlite3_column_double(row, value));
    // SQLite keeps a NaN as NULL.
    if (typeName == "float" && column == SQLITE_NULL) {
        return StoredValue(std::numeric_limits<double>::quiet_NaN());
    }
    if (typeName == "string" && column == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, value));
        return StoredValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, value))));
    }
    return std::nullopt;
}

std::optional<StoredValue> Decode(sqlite3_stmt* row, std::string_view key) {
    if (std::optional<StoredValue> value = DecodeColumns(row, 0)) return value;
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
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(filePath_, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A folder or a pipe by that name is nothing of ours: left alone, and never moved aside.
        const std::string why =
            "PlayerPrefs: the settings file " + Quoted(filePath_) + " is not a regular file";
        if (!OpenCopyInMemory(goodCopyPath(), why + "; the values of its last good copy are used"))
            OpenInMemory(why + "; settings are kept in memory for this run");
        return;
    }
    std::string reason;
    const OpenResult result = TryOpen(filePath_.c_str(), reason);
    if (result == OpenResult::Ok) {
        KeepGoodCopy();
        return;
    }
    Close();
    if (result == OpenResult::Damaged) {
        RecoverFromDamage(reason);
        return;
    }
    const std::string cannot = "PlayerPrefs: the settings file " + Quoted(filePath_) + " cannot be ";
    if (std::filesystem::exists(status) &&
        OpenCopyInMemory(filePath_, cannot + "written (" + reason + "); its values are read")) {
        return;
    }
    if (!OpenCopyInMemory(goodCopyPath(),
                          cannot + "opened (" + reason + "); the values of its last good copy are used")) {
        OpenInMemory(cannot + "opened (" + reason + "); settings are kept in memory for this run");
    }
}

std::string SettingsStore::goodCopyPath() const {
    return filePath_ + ".last-good";
}

namespace {

// A read-only connection to a file, or null: first as a normal reader (which sees a write-ahead log),
// then, where no shared-memory file can be made beside it, as a file nobody changes meanwhile.
sqlite3* OpenForReading(const std::string& path) {
    // In a URI a "?", "#" or "%" of the path would be read as syntax.
    std::string escaped;
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            escaped += '%';
            escaped += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            escaped += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            escaped += c;
        }
    }
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + escaped + mode;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            return db;
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
}

// Rows as a key and its decoded value.
using Rows = std::map<std::string, StoredValue, std::less<>>;

// Steps a statement of (key, type, value) rows into `rows` until it ends or fails; true when it ended.
bool Collect(sqlite3_stmt* statement, Rows& rows) {
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (key == nullptr) continue;
        std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        if (std::optional<StoredValue> value = DecodeColumns(statement, 1))
            rows.emplace(std::move(name), *value);
    }
    return code == SQLITE_DONE;
}

// The damaged file's bytes as a read-only database in memory, its header mended so that SQLite reads
// every page that is there: a file cut short, or with a damaged header, is otherwise refused whole.
sqlite3* OpenMendedCopy(const std::string& path) {
    constexpr std::size_t kLargest = 64u << 20;
    std::string bytes;
    std::string ignored;
    if (!ReadWholeFile(path, kLargest, bytes, ignored) || bytes.size() < 100) return nullptr;
    const auto byteAt = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t pageSize = (static_cast<std::size_t>(byteAt(16)) << 8) | byteAt(17);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) pageSize = 4096;
    const std::size_t pages = (bytes.size() + pageSize - 1) / pageSize;
    bytes.resize(pages * pageSize, '\0');
    static constexpr char kMagic[] = "SQLite format 3";
    std::copy(kMagic, kMagic + sizeof kMagic, bytes.begin());
    bytes[16] = static_cast<char>((pageSize >> 8) & 0xFF);
    bytes[17] = static_cast<char>(pageSize & 0xFF);
    // A plain journal, not a write-ahead log: there is none to read from memory.
    bytes[18] = 1;
    bytes[19] = 1;
    for (int i = 0; i < 4; ++i) {
        bytes[28 + static_cast<std::size_t>(i)] = static_cast<char>((pages >> (24 - 8 * i)) & 0xFF);
        // The page count is believed only while this matches the change counter.
        bytes[92 + static_cast<std::size_t>(i)] = bytes[24 + static_cast<std::size_t>(i)];
    }
    sqlite3* db = nullptr;
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (buffer == nullptr || sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(buffer);
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::copy(bytes.begin(), bytes.end(), buffer);
    if (sqlite3_deserialize(db, "main", buffer, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// Every row that can still be read from a damaged store, through the file itself and through its mended
// copy: a scan from each end (a damaged page stops a scan, so the two together reach the rows on both
// sides of it), then a lookup of each key `known` from elsewhere, which reaches rows between two damaged
// pages. A known key none of them could read is in `unknown`.
Rows Salvage(const std::string& path, const Rows& known, std::set<std::string, std::less<>>& unknown) {
    Rows rows;
    for (sqlite3* db : {OpenForReading(path), OpenMendedCopy(path)}) {
        if (db == nullptr) continue;
        for (const char* sql : {"SELECT key, type, value FROM settings ORDER BY key",
                                "SELECT key, type, value FROM settings ORDER BY key DESC"}) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) Collect(statement, rows);
            sqlite3_finalize(statement);
        }
        sqlite3_stmt* lookup = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings WHERE key = ?1", -1, &lookup,
                               nullptr) == SQLITE_OK) {
            for (const auto& [key, value] : known) {
                if (rows.count(key) != 0) continue;
                BindText(lookup, 1, key);
                Collect(lookup, rows);
                sqlite3_reset(lookup);
                sqlite3_clear_bindings(lookup);
            }
        }
        sqlite3_finalize(lookup);
        sqlite3_close_v2(db);
    }
    // A damaged page can also answer "no such key" for a key it holds, so that answer is not believed.
    for (const auto& [key, value] : known) {
        if (rows.count(key) == 0) unknown.insert(key);
    }
    return rows;
}

Rows ReadAllRows(const std::string& path) {
    Rows rows;
    sqlite3* db = OpenForReading(path);
    sqlite3_stmt* statement = nullptr;
    if (db != nullptr &&
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &statement, nullptr) == SQLITE_OK)
        Collect(statement, rows);
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return rows;
}

}  // namespace

bool SettingsStore::RefreshGoodCopy() {
    if (db_ == nullptr || inMemory_ || inTransaction()) return false;
    std::string reason;
    if (CheckReadable(reason) != SQLITE_OK) return false;
    return KeepGoodCopy();
}

bool SettingsStore::KeepGoodCopy() {
    // Made from a store that has just passed its check, through SQLite's backup (a consistent picture even
    // while the game writes), into a scratch file renamed over the old copy, so a kill keeps one of them.
    const std::string scratch = goodCopyPath() + ".new";
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(scratch.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    sqlite3_close_v2(copy);
    if (ok) std::filesystem::rename(scratch, goodCopyPath(), ignored);
    if (!ok || ignored) std::filesystem::remove(scratch, ignored);
    return ok && !ignored;
}

bool SettingsStore::OpenCopyInMemory(const std::string& path, const std::string& why) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    sqlite3* file = OpenForReading(path);
    if (file == nullptr) return false;
    std::string ignored;
    bool ok = TryOpen(":memory:", ignored) == OpenResult::Ok;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(db_, "main", file, "main");
        ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    sqlite3_close_v2(file);
    // The copy holds the file's own table: the statements are made again against it.
    ok = ok && Prepare(ignored) == SQLITE_OK && CheckReadable(ignored) == SQLITE_OK;
    if (!ok) {
        Close();
        return false;
    }
    inMemory_ = true;
    Log::Warning(why + ", but changes will not be kept after this run");
    return true;
}

void SettingsStore::RecoverFromDamage(const std::string& reason) {
    const std::string damaged =
        "PlayerPrefs: the settings file " + Quoted(filePath_) + " is damaged (" + reason + ")";
    const Rows good = ReadAllRows(goodCopyPath());
    std::set<std::string, std::less<>> unknown;
    Rows rows = Salvage(filePath_, good, unknown);
    // Where the damaged file cannot say what a key holds, the last good copy can.
    std::size_t restored = 0;
    for (const std::string& key : unknown) restored += rows.emplace(key, good.find(key)->second).second;

    const std::optional<std::string> aside = MoveAside();
    if (!aside) {
        OpenInMemory(damaged +
                     " and could not be moved aside; it is left as it is and settings are kept in memory "
                     "for this run");
    } else {
        std::string again;
        if (TryOpen(filePath_.c_str(), again) != OpenResult::Ok) {
            Close();
            OpenInMemory(damaged + "; kept it as " + Quoted(*aside) + " but no fresh store could be made (" +
                         again + "); settings are kept in memory for this run");
        }
    }
    // One transaction: the carried rows reach the disk together.
    const bool batch = !inTransaction() && Execute("BEGIN", "start carrying the readable values over");
    for (const auto& [key, value] : rows) Write(key, value);
    if (batch) Execute("COMMIT", "carry the readable values over");
    if (!aside || inMemory_) return;
    std::string carried = std::to_string(rows.size() - restored) + " readable value(s) carried over";
    if (restored > 0) carried += " and " + std::to_string(restored) + " restored from the last good copy";
    Log::Error(damaged + "; kept it as " + Quoted(*aside) + " and started a fresh store with " + carried);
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
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (code == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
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

    code = Prepare(reason);
    if (code != SQLITE_OK) return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    return OpenResult::Ok;
}

int SettingsStore::Prepare(std::string& reason) {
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
        const int code = prepare(sql, *into);
        if (code != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return code;
        }
    }
    return SQLITE_OK;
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
    lastFailure_ = code;
    Log::Error("PlayerPrefs: could not " + what + ": " + message);
    if (change && transaction_ == Transaction::Open) transaction_ = Transaction::Broken;
    return false;
}

bool SettingsStore::Execute(const char* sql, const std::string& what) {
    if (db_ == nullptr) return false;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    lastFailure_ = sqlite3_extended_errcode(db_);
    Log::Error("PlayerPrefs: could not " + what + ": " + sqlite3_errmsg(db_));
    return false;
}

void SettingsStore::ReopenedInTransaction() {
    Log::Error("PlayerPrefs: the changes made so far in this transaction are lost; it will be undone");
    transaction_ = Transaction::Broken;
    Execute("BEGIN", "start a transaction");
}

bool SettingsStore::lastFailureWasFull() const {
    return (lastFailure_ & 0xff) == SQLITE_FULL;
}

bool SettingsStore::Begin() {
    if (inTransaction()) {
        Log::Error("PlayerPrefs: a transaction is already open; only one at a time");
        return false;
    }
    // IMMEDIATE takes the write lock now, so the commit cannot find another writer in its way; with
    // another process holding it, a plain BEGIN still groups the changes (its commit may then fail).
    if (db_ == nullptr) return false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK &&
        !Execute("BEGIN", "start a transaction")) {
        return false;
    }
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

bool SettingsStore::Write(std::string_view key, const StoredValue& value) {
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
        if (code == SQLITE_DONE) return true;
        if (!Recovered(code, "store " + Quoted(key), true)) return false;
    }
    return false;
}

bool SettingsStore::Remove(std::string_view key) {
    for (int attempt = 0; attempt < 2 && remove_; ++attempt) {
        int code;
        {
            Running running(remove_.get());
            BindText(remove_.get(), 1, key);
            code = sqlite3_step(remove_.get());
        }
        if (code == SQLITE_DONE) return true;
        if (!Recovered(code, "delete " + Quoted(key), true)) return false;
    }
    return false;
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
