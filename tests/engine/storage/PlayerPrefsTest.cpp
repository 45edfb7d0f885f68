/*
 * Exercises the static key-value store behind PlayerPrefs against real files: round trips, type
 * changes, deletes, transactions, process kills, damaged files, unwritable places and full disks.
 * Each test runs in its own temporary directory, set as the persistent data path, and a call that
 * needs the store opens it by itself. Calling Close and then reading again is therefore how a test
 * proves that a value came from the file and not from memory. Raw sqlite3 connections and plain
 * file writes look at the store, or disturb it, from outside. Tests that kill a writer fork a
 * child and use a pipe to learn how far it got, and log captures check how much the store says
 * when something goes wrong.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "tests/engine/storage/FullDisk.h"
#include "tests/engine/storage/StoreDamage.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::testing::ReadFile;
using engine::testing::TempDirectory;
using engine::testing::WriteFile;

// Shares nothing between tests but the process-wide state of PlayerPrefs and the data path, both
// of which are set up and put back here.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs with an empty path
        // as its data directory.
        ASSERT_FALSE(temp.path().empty());
        engine::SetPersistentDataPath(temp.path().string());
    }
    void TearDown() override {
        // The store is closed while its directory still exists: `temp` is a member, so it is
        // destroyed only after TearDown has returned.
        PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
    }

    fs::path StoreFile() const { return temp.path() / "settings.sqlite3"; }

    // Files next to the store that hold a moved-aside copy.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(temp.path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // -wal and -shm files that may go along with a moved store are left out, so one moved
            // store counts as one entry.
            if (name.rfind("settings.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    TempDirectory temp;
};

TEST_F(PlayerPrefsTest, EachTypeRoundTrips) {
    const int ints[] = {0, 1, -1, 36, INT_MAX, INT_MIN};
    // These include a negative zero, a subnormal (1e-40f), a value close to the largest float and
    // infinity, which a conversion through short text or a careless cast would change.
    const float floats[] = {
        0.0f, -0.0f, 0.1f, -3.5f, 1e-40f, 3.4e38f, std::numeric_limits<float>::infinity()};
    // The string with a nul is built with its length, 3 + 1 + 6 = 10, because the plain
    // constructor would stop at the nul and test only "nul".
    const std::string strings[] = {"",
                                   "beaten",
                                   "año 🐾 日本",
                                   std::string("nul\0inside", 10),
                                   std::string(100000, 'x'),
                                   "line\nbreak \"quoted\" 'single'"};
    for (int value : ints) {
        PlayerPrefs::SetInt("int", value);
        // The default, 7, is not among the values, so a read that misses the key cannot pass by
        // luck. The float and string loops choose their defaults in the same way.
        EXPECT_EQ(PlayerPrefs::GetInt("int", 7), value);
    }
    for (float value : floats) {
        PlayerPrefs::SetFloat("float", value);
        const float back = PlayerPrefs::GetFloat("float", 7.0f);
        EXPECT_EQ(back, value);
        // -0.0f == 0.0f is true, so only the sign bit shows whether the negative zero came back as
        // one.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    for (const std::string& value : strings) {
        PlayerPrefs::SetString("string", value);
        EXPECT_EQ(PlayerPrefs::GetString("string", "default"), value);
    }
    // NaN is unequal to itself, so it cannot go through the equality check of the loop above.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
}

// Nothing is set before these reads, so each answer is the default: the one passed in or, without
// one, 0, 0.0f and the empty string.
TEST_F(PlayerPrefsTest, AbsentKeysAnswerTheirDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("HighestLevel"));
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("map1-Status"), "");
    EXPECT_EQ(PlayerPrefs::GetString("map1-Status", "locked"), "locked");
}

TEST_F(PlayerPrefsTest, KeysAreTakenLiterally) {
    // Each key is risky in its own way: two differ only in case, one is empty, two would end a
    // quoted SQL string or name, % and _ are LIKE wildcards, ? is a parameter mark, and the last
    // has a nul in the middle.
    const std::string keys[] = {"HighestLevel",
                                "highestlevel",
                                "",
                                "x'); DELETE FROM settings; --",
                                "\"; DROP TABLE settings; --",
                                "%",
                                "_",
                                "map?1",
                                "SawZentrioBuggerAtLevel_Scene 3",
                                std::string("a\0b", 3)};
    // Every key gets its own number, starting at 100. If two keys were taken as one, the later set
    // would overwrite the earlier, and the second loop would find the wrong number. No number
    // equals 0, the answer for an absent key.
    for (std::size_t i = 0; i < std::size(keys); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(PlayerPrefs::HasKey(keys[i])) << keys[i];
        EXPECT_EQ(PlayerPrefs::GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
    }
    // True here would mean that "a\0b" had been cut at its nul and stored as "a".
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Taken as a pattern, % would match all keys and delete them; HighestLevel still being there
    // shows that it was compared as plain text.
    PlayerPrefs::DeleteKey("%");
    EXPECT_TRUE(PlayerPrefs::HasKey("HighestLevel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("%"));
}

TEST_F(PlayerPrefsTest, ASetOfAnotherTypeReplacesTheKeyAndOtherTypesReadAsDefault) {
    engine::ScopedLogCapture capture;
    PlayerPrefs::SetInt("k", 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    // One warning for each of the two mismatched reads. Reading with the wrong type neither
    // converts the 3 nor removes it.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.Contains("\"k\" holds an int"));

    // The key goes from int to string to float. After each step a read as int gives the default 9,
    // so no value of the earlier type is left beside the new one.
    PlayerPrefs::SetString("k", "beaten");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "beaten");
    PlayerPrefs::SetFloat("k", 2.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.25f);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("MusicMuted", 1);
    PlayerPrefs::SetString("uuid", "x");
    PlayerPrefs::SetFloat("f", 1.0f);
    PlayerPrefs::DeleteKey("MusicMuted");
    // Deleting a key that was never set is allowed and leaves the other keys alone.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicMuted"));
    EXPECT_EQ(PlayerPrefs::GetInt("MusicMuted", 4), 4);
    EXPECT_TRUE(PlayerPrefs::HasKey("uuid"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("uuid"));
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    // DeleteAll empties the store but leaves it usable, with no need to reopen it.
    PlayerPrefs::SetInt("after", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);

    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("uuid")) << "deletes are durable too";
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);
}

// What a PRAGMA answers for the store file, asked over a connection of its own ("unopened" when the file
// cannot be opened): the journal mode is a property of the file, and an integrity check reads it all.
std::string Pragma(const fs::path& file, const char* pragma) {
    // SQLite may hand back a handle even when opening fails, and that handle must be closed too,
    // so the close stands outside the if. Closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::string answer = "unopened";
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &statement, nullptr);
        // If the prepare failed, the statement is null, the step returns an error code instead of
        // a row, and the answer stays "unopened". The text belongs to the statement, so it is
        // copied into the string before the finalize.
        if (sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

TEST_F(PlayerPrefsTest, ValuesSurviveReopeningAndFollowTheDataDirectory) {
    PlayerPrefs::SetInt("HighestLevel", 20);
    PlayerPrefs::SetFloat("pitch", 0.6f);
    PlayerPrefs::SetString("map1-Status", "beaten");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    // Asked after Close, so the answer comes from the file and not from a setting of the store's
    // own connection. WAL is a journal mode that SQLite records in the file.
    EXPECT_EQ(Pragma(StoreFile(), "journal_mode"), "wal");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20);
    EXPECT_EQ(PlayerPrefs::GetFloat("pitch"), 0.6f);
    EXPECT_EQ(PlayerPrefs::GetString("map1-Status"), "beaten");

    const fs::path other = temp.path() / "other";
    // The path changes with no Close in between, and the store must notice it at the next call.
    // The folder "other" does not exist yet, so the store has to create it too.
    engine::SetPersistentDataPath(other.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("HighestLevel"));
    PlayerPrefs::SetInt("HighestLevel", 3);
    EXPECT_TRUE(fs::exists(other / "settings.sqlite3"));

    engine::SetPersistentDataPath(temp.path().string());
    // Back in the first directory the value is 20 again, not the 3 just set, so the two stores did
    // not mix.
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20);
}

// Runs `work` in a child process, which then signals and waits; kills it with SIGKILL at that point.
// The child opens its own connection: none may cross the fork.
void RunAndKill(const std::function<void()>& work) {
    // An SQLite connection must not be used on both sides of a fork, so the parent lets go of its
    // own first, and each process opens the store when it next needs it.
    PlayerPrefs::Close();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        work();
        const char done = 'x';
        // The byte is sent only after `work` has returned, so the parent's kill cannot come before
        // the last call in it.
        if (write(pipeEnds[1], &done, 1) != 1) _exit(3);
        // Waiting here keeps the child from returning into the test runner and from running any
        // exit code that might close the store in an orderly way.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0, which fails the assertion, instead of blocking forever.
    close(pipeEnds[1]);
    char signal = 0;
    ASSERT_EQ(read(pipeEnds[0], &signal, 1), 1);
    close(pipeEnds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended by itself would show as exited, not signaled, and would have tested
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(PlayerPrefsTest, ASetSurvivesTheProcessBeingKilledRightAfterIt) {
    // Neither Save nor Close is called in the child, so each set must have reached the file by
    // itself.
    RunAndKill([] {
        PlayerPrefs::SetString("map7-Status", "beaten");
        PlayerPrefs::SetInt("HighestLevel", 7);
    });
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("map7-Status"), "beaten");
}

TEST_F(PlayerPrefsTest, ATransactionIsSeenInsideAndKeptWhole) {
    PlayerPrefs::SetInt("HighestLevel", 3);
    PlayerPrefs::SetString("uuid", "old");
    {
        PlayerPrefs::Transaction transaction;
        PlayerPrefs::SetInt("HighestLevel", 4);
        PlayerPrefs::SetString("map4-Status", "beaten");
        PlayerPrefs::DeleteKey("uuid");
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4) << "a reader sees the values inside";
        EXPECT_EQ(PlayerPrefs::GetString("map4-Status"), "beaten");
        EXPECT_FALSE(PlayerPrefs::HasKey("uuid"));
        EXPECT_TRUE(transaction.Commit());
        EXPECT_FALSE(transaction.Commit()) << "a transaction commits once";
    }
    // The transaction object is gone by now and the store is reopened, so these reads see what the
    // commit wrote and not the view from inside it.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("map4-Status"), "beaten");
    EXPECT_FALSE(PlayerPrefs::HasKey("uuid"));
}

TEST_F(PlayerPrefsTest, ATransactionNotCommittedIsUndone) {
    struct Case {
        const char* what;
        // Returns what the commit answered, or false where none was tried. The transaction itself
        // is destroyed after this returns, when the scope in the loop ends.
        std::function<bool(PlayerPrefs::Transaction&)> end;
    };
    const Case cases[] = {
        {"destroyed", [](PlayerPrefs::Transaction&) { return false; }},
        {"store closed inside",
         [](PlayerPrefs::Transaction& transaction) {
             PlayerPrefs::Close();
             return transaction.Commit();
         }},
        {"store closed and used again inside",
         [](PlayerPrefs::Transaction& transaction) {
             PlayerPrefs::Close();
             // This set opens the store again while the old transaction object still lives. "late"
             // must be undone like the changes made before the Close, and the commit must not
             // report success for changes that are already lost.
             PlayerPrefs::SetInt("late", 1);
             return transaction.Commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case left. Without it, the "after" key from that case could make
        // the final check pass on its own.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("HighestLevel", 3);
        PlayerPrefs::SetString("uuid", "old");
        engine::ScopedLogCapture capture;
        {
            PlayerPrefs::Transaction transaction;
            PlayerPrefs::SetInt("HighestLevel", 9);
            PlayerPrefs::SetFloat("new", 1.0f);
            PlayerPrefs::DeleteKey("uuid");
            EXPECT_FALSE(c.end(transaction));
        }
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("uuid"), "old");
        EXPECT_FALSE(PlayerPrefs::HasKey("new"));
        EXPECT_FALSE(PlayerPrefs::HasKey("late"));
        // After it, sets are durable one by one again.
        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
    }
}

// Another process writing when the transaction starts (the game open twice): its changes are still
// grouped, so destroying it undoes them.
TEST_F(PlayerPrefsTest, ATransactionStartedWhileAnotherWriterHoldsTheFileStillUndoes) {
    // This first set also creates the file and its table, so that the second connection has a
    // store to lock.
    PlayerPrefs::SetInt("HighestLevel", 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would wait for the first
    // write and block nobody here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        PlayerPrefs::Transaction transaction;  // waits out the other writer's lock, then starts anyway
        // The lock is released only after the transaction has been constructed, so its start met a
        // locked file while the sets below find it free.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        PlayerPrefs::SetInt("HighestLevel", 4);
        PlayerPrefs::SetString("uuid", "new");
    }
    sqlite3_close(other);
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("uuid"));
}

TEST_F(PlayerPrefsTest, ASecondTransactionWhileOneIsOpenDoesNothing) {
    engine::ScopedLogCapture capture;
    PlayerPrefs::Transaction outer;
    PlayerPrefs::SetInt("a", 1);
    {
        PlayerPrefs::Transaction inner;
        // Set inside the inner scope, yet it belongs to the outer transaction: it outlives the
        // inner object and becomes durable with the outer commit.
        PlayerPrefs::SetInt("b", 2);
        EXPECT_FALSE(inner.Commit());
    }
    EXPECT_TRUE(capture.Contains("only one at a time"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2) << "the inner one neither commits nor undoes the outer one";
    EXPECT_TRUE(outer.Commit());
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, AKillInsideATransactionLeavesTheOldValues) {
    PlayerPrefs::SetInt("HighestLevel", 3);
    PlayerPrefs::SetString("map3-Status", "beaten");
    // The transaction is allocated with new because a local one would be destroyed, and so undone,
    // when the lambda returns, which is before the child signals. The kill would then find nothing
    // open.
    RunAndKill([] {
        // Left open on purpose: the kill comes before any commit or undo.
        auto* transaction = new PlayerPrefs::Transaction;
        static_cast<void>(transaction);
        PlayerPrefs::SetInt("HighestLevel", 4);
        PlayerPrefs::DeleteKey("map3-Status");
        PlayerPrefs::SetString("map4-Status", "beaten");
    });
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("map3-Status"), "beaten");
    EXPECT_FALSE(PlayerPrefs::HasKey("map4-Status"));

    // This child commits before it signals. If the commit fails, it exits without sending the
    // byte, and the parent's read fails the test.
    RunAndKill([] {
        PlayerPrefs::Transaction transaction;
        PlayerPrefs::SetInt("HighestLevel", 5);
        if (!transaction.Commit()) _exit(4);
    });
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 5) << "a commit is on disk when it returns";
}

// A writer killed 100 times at unforeseen moments: every write it acknowledged reads back (a newer one
// may too), the three keys of each committed transaction always agree, and the file stays sound.
TEST_F(PlayerPrefsTest, AHundredKillsOfAWriterLoseNoAcknowledgedWrite) {
    constexpr int kKeys = 8;
    // -1 stands for nothing acknowledged yet. It is also the default of the reads below, so a key
    // not yet written compares as -1 >= -1 and passes.
    std::vector<int> acknowledged(kKeys, -1);
    int acknowledgedTransaction = -1;
    // The seed is fixed, so the number of acknowledgements awaited in each round is the same in
    // every run; the exact moment of each kill still varies.
    std::uint32_t random = 12345;
    for (int round = 0; round < 100; ++round) {
        PlayerPrefs::Close();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            // Each write carries a number that grows from run to run, so a lost one shows as going back.
            for (int n = (round + 1) * 1000;; ++n) {
                // Tells the parent which key was written and with what number. In round 0, n =
                // 1000 is divisible by 5 and goes as a transaction, marked by -1 in place of the
                // key; n = 1001 is a plain set of k1, since 1001 % 8 is 1.
                int ack[2] = {n % kKeys, n};
                if (n % 5 == 0) {
                    PlayerPrefs::Transaction transaction;
                    for (const char* key : {"t-a", "t-b", "t-c"}) PlayerPrefs::SetInt(key, n);
                    if (!transaction.Commit()) _exit(3);
                    ack[0] = -1;
                } else {
                    PlayerPrefs::SetInt("k" + std::to_string(n % kKeys), n);
                }
                // Sent only after the set or commit has returned, so the parent never counts an
                // unfinished write. Eight bytes are far below the size up to which pipe writes are
                // atomic, so a kill cannot leave half a message.
                if (write(pipeEnds[1], ack, sizeof ack) != sizeof ack) _exit(4);
            }
        }
        // As in RunAndKill, this makes a writer that died by itself show up as a short read and
        // not as a hang.
        close(pipeEnds[1]);
        // A linear congruential step; unsigned overflow wraps by definition. The shift drops the
        // low bits, which repeat in short cycles, and the remainder gives 1 to 20 messages to wait
        // for.
        random = random * 1664525u + 1013904223u;
        const int acks = 1 + static_cast<int>((random >> 8) % 20);
        for (int i = 0; i < acks; ++i) {
            int ack[2];
            ASSERT_EQ(read(pipeEnds[0], ack, sizeof ack), static_cast<ssize_t>(sizeof ack));
            if (ack[0] < 0) {
                acknowledgedTransaction = ack[1];
            } else {
                // Numbers grow within a run, so overwriting keeps the newest acknowledged one for
                // each key.
                acknowledged[static_cast<std::size_t>(ack[0])] = ack[1];
            }
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer failed on its own";

        for (int key = 0; key < kKeys; ++key) {
            // At least, not equal: the child goes on writing until the kill lands, so the file may
            // hold writes whose messages were never read.
            EXPECT_GE(PlayerPrefs::GetInt("k" + std::to_string(key), -1),
                      acknowledged[static_cast<std::size_t>(key)])
                << "round " << round << ", key " << key;
        }
        const int a = PlayerPrefs::GetInt("t-a", -1);
        EXPECT_GE(a, acknowledgedTransaction) << "round " << round;
        // Equal even when the last transaction was not acknowledged: it is either wholly in the
        // file or wholly absent. Before any commit, all three read as -1.
        EXPECT_EQ(PlayerPrefs::GetInt("t-b", -1), a) << "round " << round;
        EXPECT_EQ(PlayerPrefs::GetInt("t-c", -1), a) << "round " << round;
    }
    PlayerPrefs::Close();
    // The last reads reopened the store, so it is closed again before the whole file is checked.
    // An empty MovedAside shows that no round's leftovers were mistaken for a damaged store.
    EXPECT_EQ(Pragma(StoreFile(), "integrity_check"), "ok");
    EXPECT_TRUE(MovedAside().empty());
}

// A valid database that some other program made, with a table of the same name but another shape.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.string().c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE settings (id INTEGER, payload BLOB); INSERT INTO settings VALUES (1, x'00');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The bytes are read after the close, when the connection has finished with the file.
    return ReadFile(scratch);
}

// A real store whose second half was overwritten.
std::string DamagedStore(const fs::path& scratchDir) {
    // Redirects the data path to the scratch directory and leaves it there, so the caller must set
    // it back before using its own store.
    engine::SetPersistentDataPath(scratchDir.string());
    // The values alone come to 400 * 100 = 40,000 bytes, enough to spread over many database
    // pages.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    // Closing the last connection moves the write-ahead log into the main file; without that, the
    // bytes read below could miss most of the values.
    PlayerPrefs::Close();
    std::string bytes = ReadFile(scratchDir / "settings.sqlite3");
    // The first half is untouched, header included, so the file still looks like a database and
    // the damage shows only when its later pages are read.
    for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsKeptAsideAndAFreshStoreMade) {
    const fs::path scratch = temp.path() / "scratch";
    fs::create_directories(scratch);
    struct Case {
        const char* what;
        // A function, not ready-made bytes, because making the damaged store switches the data
        // path. It must run inside the loop, just before the path is set back.
        std::function<std::string()> contents;
    };
    const Case cases[] = {
        {"text", [] { return std::string("HighestLevel=20\nmap1-Status=beaten\n"); }},
        {"zeros", [] { return std::string(8192, '\0'); }},
        {"foreign database", [&] { return ForeignDatabase(scratch / "foreign.db"); }},
        {"damaged pages", [&] { return DamagedStore(scratch); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.contents();
        engine::SetPersistentDataPath(temp.path().string());
        // Written before the store is first used at this path, so the read below is what meets the
        // bad file.
        WriteFile(StoreFile(), bytes);

        engine::ScopedLogCapture capture;
        // Opens the store, finds the file unusable, moves it away and starts a fresh one, all
        // within one read that simply answers its default.
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel", -1), -1);
        PlayerPrefs::SetInt("HighestLevel", 4);
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4);

        const std::vector<fs::path> aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadFile(aside[0]) == bytes) << "the old file is kept as it was";
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(capture.Contains(aside[0].string())) << capture.Lines()[0].text;
        // The message stays on one line, whatever error text it includes.
        EXPECT_EQ(capture.Lines()[0].text.find('\n'), std::string::npos) << capture.Lines()[0].text;

        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4) << "the fresh store is a real file";
        // The read above opened the store again, so it is closed before its files are removed.
        PlayerPrefs::Close();
        fs::remove(aside[0]);
        // These may not exist, and fs::remove then just returns false. Removing them and the moved
        // copy lets the next case expect exactly one file aside again.
        for (const char* sidecar : {"-wal", "-shm"}) fs::remove(aside[0].string() + sidecar);
        fs::remove(StoreFile());
        // Without its last good copy, so the next case starts from nothing known.
        fs::remove(StoreFile().string() + ".last-good");
    }
}

// A store the game may read but not write: its values answer, a change holds for this run only, and one
// line says so (and not that a database is read-only).
TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenIsStillRead) {
    PlayerPrefs::SetInt("HighestLevel", 12);
    PlayerPrefs::SetString("map12-Status", "beaten");
    PlayerPrefs::Close();
    // The directory is opened to everyone so that the unprivileged run can reach the store; only
    // the file itself refuses writing.
    fs::permissions(temp.path(), fs::perms::all);
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Runs without privileges because root may write to a file whatever its permission bits say.
    const int answer = engine::testing::RunUnprivileged([&] {
        engine::ScopedLogCapture log;
        engine::SetPersistentDataPath(temp.path().string());
        // Each failed check sets a bit of its own, so one number carries them all: 12 = 4 + 8
        // means that the changed value did not read back and that the number of log lines was
        // wrong.
        int wrong = 0;
        wrong |= PlayerPrefs::GetInt("HighestLevel") != 12 ? 1 : 0;
        wrong |= PlayerPrefs::GetString("map12-Status") != "beaten" ? 2 : 0;
        PlayerPrefs::SetInt("HighestLevel", 13);
        wrong |= PlayerPrefs::GetInt("HighestLevel") != 13 ? 4 : 0;
        wrong |= log.Lines().size() != 1 ? 8 : 0;
        wrong |= !log.Contains("changes will not be kept after this run") ? 16 : 0;
        wrong |= log.Contains("readonly database") ? 32 : 0;
        return wrong;
    });
    EXPECT_EQ(answer, 0) << "bits of what went wrong";
    // With the file writable again, the store opens normally and must still hold 12, as 13 lived
    // only in the unprivileged run.
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 12) << "the change was not written";
}

// With nothing readable left in a damaged store, the last good copy (refreshed at every open of a sound
// store) gives the values back.
TEST_F(PlayerPrefsTest, AStoreDamagedBeyondReadingIsRestoredFromItsLastGoodCopy) {
    PlayerPrefs::SetInt("HighestLevel", 19);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 19);  // this open refreshes the copy
    PlayerPrefs::SetInt("HighestLevel", 20);
    {
        PlayerPrefs::Transaction transaction;
        PlayerPrefs::SetInt("HighestLevel", 21);
        // The transaction is never committed, so 21 is undone at the end of the scope and the
        // store goes back to 20.
        EXPECT_FALSE(PlayerPrefs::KeepGoodCopy()) << "never a copy of what is not committed";
    }
    EXPECT_TRUE(PlayerPrefs::KeepGoodCopy());  // a checkpoint: the copy now holds 20
    PlayerPrefs::Close();
    // Nothing in these bytes looks like an SQLite header, so no value can be recovered from the
    // file itself.
    WriteFile(StoreFile(), std::string(8192, 'Z'));
    engine::ScopedLogCapture capture;
    // The number tells which copy was used: 19 would be the one made at the earlier open, 21 the
    // uncommitted value, and 20 the one kept by the last KeepGoodCopy.
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("0 readable value(s) carried over and 1 restored from the last good copy"))
        << capture.Lines()[0].text;
    EXPECT_EQ(MovedAside().size(), 1u);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 20) << "restored into the fresh file";
}

TEST_F(PlayerPrefsTest, TheLastGoodCopyIsFoundInAFolderWithUriCharacters) {
    // In an SQLite URI, ? starts the parameters, # starts a fragment and %41 decodes to A. A path
    // put into one unescaped would point to another folder, and the copy would not be found.
    const fs::path odd = temp.path() / "a?b#c%41";
    engine::SetPersistentDataPath(odd.string());
    PlayerPrefs::SetInt("HighestLevel", 9);
    EXPECT_TRUE(PlayerPrefs::KeepGoodCopy());
    PlayerPrefs::Close();
    WriteFile(odd / "settings.sqlite3", std::string(4096, 'Z'));
    engine::ScopedLogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 9) << "read through the folder's own name";
}

TEST_F(PlayerPrefsTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    // SQLite takes a file of zero length as a new, empty database, so there is nothing to move
    // aside and nothing to report.
    WriteFile(StoreFile(), "");
    engine::ScopedLogCapture capture;
    PlayerPrefs::SetInt("firstInstall", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("firstInstall"), 1);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PlayerPrefsTest, AnUnusableLocationKeepsSettingsInMemoryForTheRun) {
    const fs::path blocker = temp.path() / "file";
    WriteFile(blocker, "in the way");
    // The parent of the data directory is a plain file, so the directory cannot be created, not
    // even by root.
    engine::SetPersistentDataPath((blocker / "data").string());
    engine::ScopedLogCapture capture;
    PlayerPrefs::SetInt("MusicMuted", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicMuted"), 1);
    EXPECT_TRUE(capture.Contains("kept in memory"));
    EXPECT_EQ(ReadFile(blocker), "in the way");
}

}  // namespace

namespace {

// A full disk loses nothing silently: what the store refuses is read back for the run, no half of a
// transaction reaches the file, and the next checkpoint with room stores all of it.
TEST_F(PlayerPrefsTest, WhatAFullDiskRefusesIsKeptAndStoredWhenThereIsRoom) {
    engine::testing::FullDisk::Install();
    PlayerPrefs::SetInt("HighestLevel", 3);
    PlayerPrefs::SetString("gone-Status", "beaten");
    {
        // The disk counts as full while this object lives: the calls in this scope expect
        // refusals, and SaveUnsaved after it expects success.
        engine::testing::FullDisk full;
        engine::ScopedLogCapture log;
        {
            PlayerPrefs::Transaction win;
            PlayerPrefs::SetString("map4-Status", "beaten");
            PlayerPrefs::SetInt("HighestLevel", 4);
            PlayerPrefs::SetInt("skills_logic", 1);
            // False says that the win is not on disk, but unlike an undone transaction its values
            // stay readable and wait to be stored.
            EXPECT_FALSE(win.CommitOrKeep());
        }
        EXPECT_TRUE(PlayerPrefs::HasUnsaved());
        EXPECT_TRUE(PlayerPrefs::UnsavedForFullDisk());
        PlayerPrefs::SetFloat("volume", 0.5f);
        // A delete has to wait as well. The row is still in the file, so the waiting delete must
        // hide it for HasKey to answer false.
        PlayerPrefs::DeleteKey("gone-Status");
        PlayerPrefs::SetInt("skills_logic", 2);
        EXPECT_EQ(PlayerPrefs::GetString("map4-Status"), "beaten");
        EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4);
        EXPECT_EQ(PlayerPrefs::GetInt("skills_logic"), 2) << "a later set of a waiting key wins";
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("gone-Status"));
        EXPECT_FALSE(PlayerPrefs::SaveUnsaved());
        EXPECT_LE(log.Count(engine::LogLevel::Error), 8u) << "a few lines, not one per value";

        // Nothing of the win is in the file while the disk is full.
        sqlite3* db = nullptr;
        // Naming the "unix" VFS makes this connection use SQLite's standard file access, whatever
        // the default VFS is at this point, and read-only access means that the check changes
        // nothing.
        ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, "unix"), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM settings WHERE key = 'map4-Status'", -1, &count,
                           nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 0);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
    // Stores the win and the three later changes together; the reads after the Close then find the
    // final state, such as 2 and not 1 for skills_logic.
    EXPECT_TRUE(PlayerPrefs::SaveUnsaved());
    EXPECT_FALSE(PlayerPrefs::HasUnsaved());
    EXPECT_FALSE(PlayerPrefs::UnsavedForFullDisk());
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("map4-Status"), "beaten");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("skills_logic"), 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone-Status"));
}

// The next transaction with room carries what waited, and a moved data directory forgets it.
TEST_F(PlayerPrefsTest, WaitingChangesGoWithTheNextTransactionAndStayWithTheirDirectory) {
    engine::testing::FullDisk::Install();
    PlayerPrefs::SetInt("HighestLevel", 0);
    {
        engine::testing::FullDisk full;
        engine::ScopedLogCapture log;
        // A single set outside any transaction is kept waiting too when the disk refuses it.
        PlayerPrefs::SetString("map1-Status", "beaten");
    }
    {
        PlayerPrefs::Transaction next;
        PlayerPrefs::SetInt("HighestLevel", 1);
        // Carries map1-Status along with its own change, so nothing is left unsaved although
        // SaveUnsaved was never called.
        EXPECT_TRUE(next.Commit());
    }
    EXPECT_FALSE(PlayerPrefs::HasUnsaved());
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("map1-Status"), "beaten");

    {
        engine::testing::FullDisk full;
        engine::ScopedLogCapture log;
        PlayerPrefs::SetString("map2-Status", "beaten");
    }
    // Makes sure that a change really is waiting, as the last check would otherwise pass without
    // showing anything.
    ASSERT_TRUE(PlayerPrefs::HasUnsaved());
    TempDirectory other;
    engine::SetPersistentDataPath(other.path().string());
    EXPECT_FALSE(PlayerPrefs::HasKey("map2-Status"));
    EXPECT_FALSE(PlayerPrefs::HasUnsaved());
}

}  // namespace

namespace {

// The same on a real filesystem that is full, where one can be made: a small tmpfs in a mount namespace of
// this process only (root on Linux; skipped elsewhere).
TEST_F(PlayerPrefsTest, AWinOnARealFullFilesystemIsKeptAndStoredOnceThereIsRoom) {
    const fs::path mountPoint = temp.path() / "small";
    fs::create_directories(mountPoint);
    // The order matters: the process first gets its own mount namespace, then marks all its mounts
    // private so that nothing spreads back to the rest of the system, and only then mounts the
    // tmpfs. The first failure stops the chain and skips the test.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("wumpets-full", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "no small filesystem can be mounted here";
    // Cleans up however the test ends, including an early return from a failed assertion. The
    // store is closed first, as its files lie on the mount, and the unmount happens before the
    // fixture removes the temporary directory around it.
    struct Unmount {
        const fs::path& at;
        ~Unmount() {
            PlayerPrefs::Close();
            ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{mountPoint};
    engine::SetPersistentDataPath(mountPoint.string());
    PlayerPrefs::SetInt("HighestLevel", 1);
    ASSERT_TRUE(PlayerPrefs::KeepGoodCopy());
    // Everything left taken, as a disk filled by something else.
    {
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The stream turns false at the first write that fails, which here means that the
        // filesystem has no room left.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    {
        engine::ScopedLogCapture log;
        PlayerPrefs::Transaction win;
        PlayerPrefs::SetString("map2-Status", "beaten");
        PlayerPrefs::SetInt("HighestLevel", 2);
        // Progress as large as a long play's, so the write-ahead log must grow.
        PlayerPrefs::SetString("history", std::string(64 * 1024, 'h'));
        // The log cannot grow by 64 KiB on the full filesystem, so the whole win is refused, its
        // two small values included, and is kept for later.
        EXPECT_FALSE(win.CommitOrKeep());
        EXPECT_TRUE(PlayerPrefs::UnsavedForFullDisk()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    EXPECT_EQ(PlayerPrefs::GetString("map2-Status"), "beaten");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 2);
    // Frees the space again, so the same pending changes that were just refused can now be
    // written.
    fs::remove(mountPoint / "filler");
    EXPECT_TRUE(PlayerPrefs::SaveUnsaved());
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetString("map2-Status"), "beaten");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("history").size(), 64u * 1024u);
}

}  // namespace
