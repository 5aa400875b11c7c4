#pragma once
// dungeon-save: reads and writes the stored hero record from the command line.
//
//   dungeon-save show   [--data-dir D]   the saved hero as JSON
//   dungeon-save check  [--data-dir D]   exit 0 when the saved hero loads
//   dungeon-save store  [--data-dir D]   JSON on stdin -> the saved hero (the one before is kept)
//   dungeon-save decode                  Base64 record on stdin -> JSON
//   dungeon-save encode                  JSON on stdin -> Base64 record
//
// The store is <D>/settings.db, D being the game's data folder unless given.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace savetool {

// Where `store` keeps the hero it replaces, so that a mistaken edit can be taken back.
inline constexpr std::string_view kPreviousSaveKey = "GameSave.previous";

// Exit codes: 0 done; 1 the hero or the input does not decode (or cannot be read or written);
// 2 the command line is wrong.
enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2 };

// Runs one command; errors go to `err`. Returns an ExitCode.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

} // namespace savetool
