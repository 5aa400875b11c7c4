#pragma once
// dungeon-save: reads and writes the stored hero record from the command line.
//
//   dungeon-save show  [--data-dir D]   the stored hero as JSON
//   dungeon-save check [--data-dir D]   exit 0 when the stored hero decodes
//   dungeon-save decode                 Base64 record on stdin -> JSON
//   dungeon-save encode                 JSON on stdin -> Base64 record
//
// The store is <D>/settings.db, D being the game's data folder unless given.

#include <iosfwd>
#include <string>
#include <vector>

namespace savetool {

// Runs one command; errors go to `err`. Returns the exit code: 0, or 1 on any error.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

} // namespace savetool
