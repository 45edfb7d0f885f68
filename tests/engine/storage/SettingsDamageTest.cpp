// A store of 300 keys damaged in the ways a device damages files, then opened again: how many keys come
// back with their own value. Printed as a table; the floors below are what the store must keep.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/StoreDamage.h"
#include "tests/engine/storage/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using namespace engine::testing;

constexpr int kKeys = 300;

struct Damage {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file, std::uint32_t seed)> apply;
    // Bit flips land differently per seed; the figure is their mean.
    int seeds = 1;
    // Opened by a user who may not write what the permission bits forbid.
    bool unprivileged = false;
    // At least this many keys must come back from the file alone, and with a last good copy beside it.
    int floor = 0;
    int floorWithCopy = 0;
};

void Truncate(const fs::path& file, std::uintmax_t drop) {
    fs::resize_file(file, fs::file_size(file) > drop ? fs::file_size(file) - drop : 0);
}

const Damage kDamages[] = {
    {"truncated by its last 1416 bytes", [](auto&, const fs::path& file, auto) { Truncate(file, 1416); }, 1,
     false, 200, 290},
    {"truncated to half", [](auto&, const fs::path& file, auto) { Truncate(file, fs::file_size(file) / 2); },
     1, false, 20, 290},
    {"1 flipped bit", [](auto&, const fs::path& file, std::uint32_t seed) { FlipBits(file, 1, seed); }, 8,
     false, 290, 290},
    {"10 flipped bits", [](auto&, const fs::path& file, std::uint32_t seed) { FlipBits(file, 10, seed); }, 8,
     false, 150, 280},
    {"100 flipped bits", [](auto&, const fs::path& file, std::uint32_t seed) { FlipBits(file, 100, seed); },
     8, false, 0, 250},
    {"garbage",
     [](auto&, const fs::path& file, auto) {
         std::string bytes(fs::file_size(file), '\0');
         std::uint32_t state = 99;
         for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
         WriteFile(file, bytes);
     },
     1, false, 0, 300},
    {"a directory in its place",
     [](auto&, const fs::path& file, auto) {
         fs::remove(file);
         fs::create_directory(file);
     },
     1, false, 0, 300},
    {"a FIFO in its place",
     [](auto&, const fs::path& file, auto) {
         fs::remove(file);
         mkfifo(file.c_str(), 0666);
     },
     1, false, 0, 300},
    {"read-only file",
     [](const fs::path& dir, const fs::path& file, auto) {
         fs::permissions(dir, fs::perms::all);
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     1, true, 300, 300},
    {"read-only directory",
     [](const fs::path& dir, const fs::path& file, auto) {
         fs::permissions(file, fs::perms::all);
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     1, true, 300, 300},
};

class SettingsDamage : public ::testing::TestWithParam<Damage> {
protected:
    void TearDown() override {
        PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
    }
};

// Keys back, in the mean over the seeds, from the damaged file alone (no last good copy beside it) or with
// the copy an earlier run left.
int KeysBack(const Damage& damage, bool withGoodCopy) {
    int total = 0;
    for (int seed = 1; seed <= damage.seeds; ++seed) {
        TempDirectory temp;
        const fs::path dir = temp.path() / "data";
        fs::create_directories(dir);
        fs::permissions(temp.path(), fs::perms::all);
        FillStore(dir, kKeys);
        const fs::path file = dir / "settings.sqlite3";
        const fs::path copy = dir / "settings.sqlite3.last-good";
        if (withGoodCopy) {
            // The next run opens the store and so refreshes the copy.
            EXPECT_TRUE(PlayerPrefs::HasKey("key0"));
            PlayerPrefs::Close();
        } else {
            fs::remove(copy);
        }
        damage.apply(dir, file, static_cast<std::uint32_t>(seed) * 2654435761u);

        engine::ScopedLogCapture log;
        const auto check = [&] {
            engine::SetPersistentDataPath(dir.string());
            const int intact = CountIntact(kKeys);
            // Whatever was lost, the store goes on working for this run.
            PlayerPrefs::SetInt("after", 5);
            return PlayerPrefs::GetInt("after") == 5 ? intact : -1000;
        };
        const int intact = damage.unprivileged ? RunUnprivileged(check) : check();
        PlayerPrefs::Close();
        fs::permissions(dir, fs::perms::all);
        EXPECT_GE(intact, 0) << "the store stopped working";
        total += intact;
    }
    return total / damage.seeds;
}

TEST_P(SettingsDamage, KeysThatCanStillBeReadComeBack) {
    const Damage& damage = GetParam();
    const int alone = KeysBack(damage, false);
    const int withCopy = KeysBack(damage, true);
    std::printf("[ DAMAGE   ] %-34s %3d of %d keys back from the file alone, %3d with a last good copy\n",
                damage.name, alone, kKeys, withCopy);
    EXPECT_GE(alone, damage.floor);
    EXPECT_GE(withCopy, damage.floorWithCopy);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDamage, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
