/*
 * Defines the three known file kinds, each pairing a name and its player with that kind's format
 * check. a_kind picks the article by the name's first letter alone. other_kind_of tries every
 * other kind's check in table order, so that order decides the answer when several checks pass.
 */
#include "players/file_kinds.h"

#include "formats/book_check.h"
#include "formats/intro_check.h"
#include "formats/roll_check.h"

namespace players {

const FileKind book_file{"book file", "book", formats::check_book_file};
const FileKind roll_file{"roll file", "roll", formats::check_roll_file};
const FileKind intro_file{"introduction file", "diskintro", formats::check_intro_file};

namespace {
const FileKind* const known_kinds[] = {&book_file, &roll_file, &intro_file};
} // namespace

std::string a_kind(const FileKind& kind) {
    const bool vowel = !kind.name.empty() && std::string_view("aeiou").find(kind.name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(kind.name);
}

const FileKind* other_kind_of(std::span<const uint8_t> file, const FileKind& expected) {
    for (const FileKind* kind : known_kinds)
        if (kind != &expected && kind->check(file).empty()) return kind;
    return nullptr;
}

} // namespace players
