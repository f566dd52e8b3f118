// The front end of `book`: a book file, run by the book reader.
#include "book/reader.h"
#include "players/programs.h"

namespace players {

const Program& book_program() {
    static const Program book{
        .name = "book",
        .kind = &book_file,
        .bundled_file = BUNDLED_BOOK,
        .native_entry = book::start_book,
        .about = "Runs a book file on a simulated PC: shown in this terminal and read with the "
                 "keyboard as on a PC (Esc ends it), or driven by the keys of --keys. Without FILE "
                 "the bundled sample book runs. The ARGUMENTs, joined by single blanks, are the DOS "
                 "command tail: a number N opens chapter N, 0 the chapter index.",
        .exit_code = "the book's own exit code when it ends (0 after Esc)",
    };
    return book;
}

} // namespace players
