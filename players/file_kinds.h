// The kinds of program file that the players run, each with the check that a file of the kind
// passes before it runs. A player given a file of another kind says which kind it is.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace players {

struct FileKind {
    std::string_view name;    // "book file"
    std::string_view program; // the player that runs it: "book"
    // Empty when the file is one of this kind that its program can run, else what is wrong.
    std::string (*check)(std::span<const uint8_t> file);
};

extern const FileKind book_file;
extern const FileKind roll_file;
extern const FileKind intro_file;

// The kind's name with its article: "a book file", "an introduction file".
std::string a_kind(const FileKind& kind);

// Of the known kinds other than `expected`, the first that `file` passes the check of; null
// when there is none.
const FileKind* other_kind_of(std::span<const uint8_t> file, const FileKind& expected);

} // namespace players
