/*
 * Sorts SQLite result codes into refused writes and other failures, and words the cause. The
 * reason comes from the disk's present state first, then from the system error and SQLite code.
 */
#include "platform/storage/RefusedWrite.h"

#include <cerrno>
#include <sqlite3.h>
#include <sys/statvfs.h>

namespace engine {

bool isRefusedWrite(int sqliteCode) {
    // The low byte is the primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10,
    // SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

std::string refusalReason(int sqliteCode, int systemError, const std::filesystem::path& file) {
    struct statvfs disk {};
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // If this query itself fails, the codes below decide alone.
    if (statvfs(folder.c_str(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY) return "the file system is read-only";
        if (disk.f_bavail == 0) return "the disk is full";
    }
    const int primary = sqliteCode & 0xff;
    if (systemError == ENOSPC || systemError == EDQUOT || primary == SQLITE_FULL)
        return "the disk is full";
    if (systemError == EROFS) return "the file system is read-only";
    if (systemError == EACCES || systemError == EPERM || primary == SQLITE_READONLY ||
        primary == SQLITE_PERM)
        return "the data folder or the file is read-only";
    // No known cause matched, so SQLite's general text for the code is used.
    return sqlite3_errstr(sqliteCode);
}

std::string refusedWriteMessage(const std::filesystem::path& file, const std::string& reason) {
    return "a write to " + file.string() + " was refused (" + reason + ")";
}

} // namespace engine
