// The keys of a fuzz target's run of a book file: both views, the print dialog, a printout, one
// that fails (on LPT2 when the file prints on LPT1) and the quit box.
#pragma once
#include <string_view>

namespace fuzz {

inline constexpr std::string_view book_keys =
    "Down PgDn End Right PgDn Left Up PgUp Home P Enter Enter Down End Up PgDn PgUp Home Enter "
    "P C P KP+ KP- F Enter R A Esc Y";

} // namespace fuzz
