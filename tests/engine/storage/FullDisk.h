/*
 * Puts a thin layer between SQLite and its default file system that can refuse writes on demand.
 * OpenFile lets the real file system open the file and gives SQLite a table of forwarding methods,
 * which reach the real file through Inner. The static flag behind Full() is read at each write, so
 * files opened earlier through the wrapper are affected as well.
 */
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace engine::testing {

// While one lives, every write SQLite makes to a file fails as it does on a disk with no room left. It
// wraps the default file system of SQLite (installed as the default on first use), so the store under
// test runs unchanged; everything else is passed through.
class FullDisk {
public:
    FullDisk() {
        Install();
        Full() = true;
    }
    ~FullDisk() { Full() = false; }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Installs the wrapper with the disk not full, for a store that must be opened through it first.
    static void Install() {
        static const bool installed = [] {
            // Looked up before the registration below makes the wrapper the default; afterwards
            // the same lookup would return the wrapper, and OpenFile would call itself.
            Real() = sqlite3_vfs_find(nullptr);
            // Starts as a copy, so the fields not changed here keep the real behaviour. It is
            // static because SQLite keeps the pointer after registration.
            static sqlite3_vfs vfs = *Real();
            vfs.zName = "wumpets-full-disk";
            // SQLite allocates this many bytes for each open file: room for a File followed
            // directly by the real file's own structure.
            vfs.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
            vfs.xOpen = OpenFile;
            return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
        }();
        (void)installed;
    }

private:
    // base must stay first: SQLite holds only a sqlite3_file*, which Inner casts back to File*.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    // One flag, not a count: keep a single FullDisk alive at a time, as the first to be destroyed
    // clears it.
    static bool& Full() {
        static bool full = false;
        return full;
    }
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int OpenFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* own = reinterpret_cast<File*>(file);
        // The real structure begins right behind File in the same block, so it needs no allocation
        // of its own.
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        std::memset(own->real, 0, static_cast<std::size_t>(Real()->szOsFile));
        const int code = Real()->xOpen(Real(), name, own->real, flags, outFlags);
        // The memory was cleared above, so a failed open that sets no methods leaves null here
        // too, and SQLite then does not call xClose on it.
        own->base.pMethods = own->real->pMethods != nullptr ? Methods(own->real->pMethods) : nullptr;
        return code;
    }

    // The real file's methods with writes and growth refused while the disk is full.
    static const sqlite3_io_methods* Methods(const sqlite3_io_methods* real) {
        static const sqlite3_io_methods* wrapped = nullptr;
        static sqlite3_io_methods methods;
        static const sqlite3_io_methods* original = nullptr;
        // The table is reused while files share the same real methods and is refilled in place
        // when others appear. Each forwarder looks up the methods of the file it is given, not
        // those copied last.
        if (wrapped != nullptr && original == real) return wrapped;
        original = real;
        methods = *real;
        // Even a method that changes nothing needs a forwarder: the copied pointer would receive
        // the wrapper's File and read it as the real file's structure.
        methods.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
        methods.xRead = [](sqlite3_file* f, void* to, int amount, sqlite3_int64 at) {
            return Inner(f)->pMethods->xRead(Inner(f), to, amount, at);
        };
        methods.xWrite = [](sqlite3_file* f, const void* from, int amount, sqlite3_int64 at) {
            // Refused before the real file is touched, so nothing is partly written.
            if (Full()) return SQLITE_FULL;
            return Inner(f)->pMethods->xWrite(Inner(f), from, amount, at);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Inner(f)->pMethods->xTruncate(Inner(f), size);
        };
        methods.xSync = [](sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Inner(f)->pMethods->xFileSize(Inner(f), size);
        };
        methods.xLock = [](sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); };
        methods.xUnlock = [](sqlite3_file* f, int level) {
            return Inner(f)->pMethods->xUnlock(Inner(f), level);
        };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
        };
        // The shared-memory methods exist only from version 2 of the table, and the memory-mapping
        // ones below from version 3; older tables have nothing to forward to.
        if (real->iVersion >= 2) {
            methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
                return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, at);
            };
            methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
            };
            methods.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
            methods.xShmUnmap = [](sqlite3_file* f, int remove) {
                return Inner(f)->pMethods->xShmUnmap(Inner(f), remove);
            };
        }
        if (real->iVersion >= 3) {
            methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int amount, void** out) {
                return Inner(f)->pMethods->xFetch(Inner(f), at, amount, out);
            };
            methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
                return Inner(f)->pMethods->xUnfetch(Inner(f), at, page);
            };
        }
        wrapped = &methods;
        return wrapped;
    }
};

}  // namespace engine::testing
