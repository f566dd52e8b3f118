// Checks an introduction file before anyone runs it: the program file header, then everything
// the introduction program relies on in its state and its compiled script.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace formats {

// What is wrong with a compiled script: the statement at fault, counted from 0 in the order in
// which they are stored, or whole_script.
struct ScriptFault {
    static constexpr size_t whole_script = SIZE_MAX;
    size_t statement;
    std::string reason; // "has 300 bytes; ..." of a statement, a sentence of its own for the whole
};

// A script the program can run: NUL-terminated statements of at most 255 bytes, none empty, none
// holding the byte '%' (25h), each beginning with a statement letter of the program (= N 5 @ A
// > W Q, or one of 0 : C O \ _ n that do nothing), and a statement that ends the run (Q, or one
// that begins with QU). Statements after that are checked as well. Every fault, in the order of
// the statements (a statement may have several), the whole script's last; reading stops at a
// statement without its NUL.
std::vector<ScriptFault> intro_script_faults(std::span<const uint8_t> script);
// The first of them.
std::optional<ScriptFault> check_intro_script(std::span<const uint8_t> script);

// An empty string when the file is an introduction file the program can run, else what is wrong
// with it: not an introduction file, a state that would make it write outside the text page or
// its segment, or a fault of its script (naming the statement).
std::string check_intro_file(std::span<const uint8_t> file);

} // namespace formats
