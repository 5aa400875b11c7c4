/*
 * Stands in front of SQLite's default VFS and decides, call by call, whether to refuse or pass on.
 * The constructor copies the real VFS, swaps in its own open and registers the copy as default.
 * From then on open gives SQLite a File whose method table leads back to the real layer's record
 * stored behind it. Databases opened through it must be closed before this object is destroyed,
 * because their files point back to it.
 */
#pragma once
// A disk that refuses writes on demand, for tests of what the game does when a save cannot be
// written. While alive it is SQLite's default file system layer: it passes everything to the
// real one, except that with `full` set every write and every growth of a file fails as a full
// disk does, and with `readOnly` set the database files open for reading only, as on a
// read-only folder or file system.

#include <cstring>
#include <sqlite3.h>

namespace testsupport {

class RefusingDisk {
public:
    // Looked up on each write, so setting it also affects files that are already open.
    bool full = false;
    // Looked up in open, so files opened earlier keep their write access.
    bool readOnly = false;

    RefusingDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "refusing-disk";
        // SQLite allocates this many bytes per open file: room for our File followed by the real
        // layer's own record.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &RefusingDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~RefusingDisk() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering the real VFS again makes it the default; unregistering ours alone would
        // leave the choice of a new default to SQLite.
        sqlite3_vfs_register(base_, 1);
    }
    // SQLite holds the address of vfs_, and pAppData that of this object, so a copy would still
    // lead to the first one.
    RefusingDisk(const RefusingDisk&) = delete;
    RefusingDisk& operator=(const RefusingDisk&) = delete;

    // Counts refused xWrite calls; a refused xTruncate is not included.
    int refusedWrites = 0;

private:
    // Our file record, with the real layer's record right behind it.
    struct File {
        sqlite3_file base;
        RefusingDisk* disk;
        sqlite3_io_methods methods;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    // Works because base is the first member of File, so both share one address.
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags,
                    int* outFlags) {
        auto* disk = static_cast<RefusingDisk*>(vfs->pAppData);
        File* file = self(out);
        file->disk = disk;
        if (disk->readOnly && (flags & SQLITE_OPEN_READWRITE)) {
            if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
            // For example READWRITE, CREATE and MAIN_DB (0x106) become READONLY and MAIN_DB
            // (0x101). Without CREATE, a missing database fails to open instead of being made.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // The real xOpen gets base_, not vfs_, whose pAppData no longer holds the real layer's
        // value.
        const int code = disk->base_->xOpen(disk->base_, name, file->real(), flags, outFlags);
        if (code != SQLITE_OK || !file->real()->pMethods) {
            // A null table tells SQLite that there is no file to close.
            out->pMethods = nullptr;
            return code;
        }
        // Copied for each file, since the real layer may use different tables for different files.
        // The copied iVersion also steers forward().
        file->methods = *file->real()->pMethods;
        file->methods.xClose = [](sqlite3_file* f) {
            return self(f)->real()->pMethods->xClose(self(f)->real());
        };
        file->methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 at) {
            return self(f)->real()->pMethods->xRead(self(f)->real(), data, amount, at);
        };
        file->methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 at) {
            if (self(f)->disk->full) return ++self(f)->disk->refusedWrites, SQLITE_FULL;
            return self(f)->real()->pMethods->xWrite(self(f)->real(), data, amount, at);
        };
        file->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            sqlite3_int64 now = 0;
            self(f)->real()->pMethods->xFileSize(self(f)->real(), &now);
            // Only growth is refused: with 8192 bytes in the file, a cut to 4096 passes and a
            // stretch to 12288 fails.
            if (self(f)->disk->full && size > now) return SQLITE_FULL;
            return self(f)->real()->pMethods->xTruncate(self(f)->real(), size);
        };
        // Every other call goes straight to the real file.
        forward(file->methods);
        out->pMethods = &file->methods;
        if (outFlags && disk->readOnly && (flags & SQLITE_OPEN_READONLY))
            *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        return SQLITE_OK;
    }

    // These entries need wrappers even though they change nothing: a copied function would receive
    // our File and read it as the real layer's record.
    static void forward(sqlite3_io_methods& m) {
        m.xSync = [](sqlite3_file* f, int flags) {
            return self(f)->real()->pMethods->xSync(self(f)->real(), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return self(f)->real()->pMethods->xFileSize(self(f)->real(), size);
        };
        m.xLock = [](sqlite3_file* f, int level) {
            return self(f)->real()->pMethods->xLock(self(f)->real(), level);
        };
        m.xUnlock = [](sqlite3_file* f, int level) {
            return self(f)->real()->pMethods->xUnlock(self(f)->real(), level);
        };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return self(f)->real()->pMethods->xCheckReservedLock(self(f)->real(), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return self(f)->real()->pMethods->xFileControl(self(f)->real(), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) {
            return self(f)->real()->pMethods->xSectorSize(self(f)->real());
        };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return self(f)->real()->pMethods->xDeviceCharacteristics(self(f)->real());
        };
        // The shared-memory calls belong to version 2 of the table and the fetch calls to version
        // 3, so a table of a lower version stops here.
        if (m.iVersion < 2) return;
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return self(f)->real()->pMethods->xShmMap(self(f)->real(), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return self(f)->real()->pMethods->xShmLock(self(f)->real(), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) {
            self(f)->real()->pMethods->xShmBarrier(self(f)->real());
        };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return self(f)->real()->pMethods->xShmUnmap(self(f)->real(), deleteFlag);
        };
        if (m.iVersion < 3) return;
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int amount, void** out) {
            return self(f)->real()->pMethods->xFetch(self(f)->real(), at, amount, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return self(f)->real()->pMethods->xUnfetch(self(f)->real(), at, p);
        };
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace testsupport
