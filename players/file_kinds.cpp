#include "players/file_kinds.h"

#include "tools/book_check.h"
#include "tools/roll_check.h"

namespace players {

const FileKind book_file{"book file", "book", tools::check_book_file};
const FileKind roll_file{"roll file", "roll", tools::check_roll_file};

namespace {
const FileKind* const known_kinds[] = {&book_file, &roll_file};
} // namespace

const FileKind* other_kind_of(std::span<const uint8_t> file, const FileKind& expected) {
    for (const FileKind* kind : known_kinds)
        if (kind != &expected && kind->check(file).empty()) return kind;
    return nullptr;
}

} // namespace players
