#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device's stored settings: keys (case-sensitive, any text) holding an int, a float or a string,
// kept in "settings.sqlite3" in the persistent data directory. Every set and delete is on disk when it
// returns (or, when the disk cannot take it, kept in memory: see HasUnsaved), so Save has nothing left to do.
// Setting a key with another type replaces its type; reading a key stored with another type answers the
// default, as an absent key does.
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    // Deleting an absent key does nothing.
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Nothing to do: writes go through at once. Kept for callers that save at checkpoints.
    static void Save() {}

    // Refreshes "settings.sqlite3.last-good", the copy a damaged store is restored from (also made at
    // every open of a sound store). For checkpoints such as a scene start; does nothing inside a
    // transaction or when the store is not a sound file. True when the copy was made.
    static bool KeepGoodCopy();

    // Changes the store could not take (a set or delete outside a transaction, or a transaction ended
    // with CommitOrKeep) are kept rather than lost: reads answer
    // them for this run, and every later transaction, or SaveUnsaved (for a checkpoint such as a scene
    // start), writes them again. They are forgotten when the data directory moves.
    static bool HasUnsaved();
    // True while changes wait and the last attempt failed because the disk is full.
    static bool UnsavedForFullDisk();
    // Tries to store what waits, in one transaction; true when nothing waits any more.
    static bool SaveUnsaved();
    // True when the settings file cannot be used at all this run, so every value lasts only until exit.
    static bool InMemoryOnly();

    // Closes the file; the next call opens it again. For shutdown, and before fork() when the child
    // will use stored settings (an open database must not be shared across fork). Closing inside a
    // transaction undoes it.
    static void Close();

    // Groups the sets and deletes made while it lives into one durable commit; destroyed without a
    // successful Commit(), every one of them is undone. One at a time on the main thread.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        // True when every change since the start is stored; false (logged) when one failed, the store
        // was closed or replaced meanwhile, or another transaction was open: then all are undone.
        // Later calls answer false.
        bool Commit();
        // Like Commit, but changes that cannot be stored stay readable and are written again later (see
        // HasUnsaved): for progress that must not be lost to a full disk.
        bool CommitOrKeep();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        bool Finish(bool keep);
        bool open_ = false;
    };
};

}  // namespace engine
