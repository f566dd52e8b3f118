// The `book` player run as the program is run (tests/players/player_fixture.h), with a book of
// three chapters written into the test's folder.
#pragma once
#include "tests/book/scenario.h"
#include "tests/players/player_fixture.h"

namespace book_test {

class Player : public player_test::PlayerFixture {
protected:
    Player() : PlayerFixture(players::book_program()) { book = write("book.exe", book_file); }

    const Bytes book_file = build_book(book_source({3, 30, 3}));
    std::string book; // the path of book_file
};

} // namespace book_test
