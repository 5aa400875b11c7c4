#pragma once
// Writes the disk will not take (a full disk, a read-only folder or file system), told apart from
// a broken file and described in the player's terms. Used by every connection on the settings
// file, so the game names the real cause however the refusal shows itself.

#include <filesystem>
#include <string>

namespace engine {

// Whether an SQLite result code means the write was refused rather than the file being damaged.
bool isRefusedWrite(int sqliteCode);
// Why: "the disk is full", "the file system is read-only", ... The file system is asked first:
// SQLite's own words for a full disk at the wrong moment are "disk I/O error".
std::string refusalReason(int sqliteCode, int systemError, const std::filesystem::path& file);
// "a write to <file> was refused (<reason>)"
std::string refusedWriteMessage(const std::filesystem::path& file, const std::string& reason);

} // namespace engine
