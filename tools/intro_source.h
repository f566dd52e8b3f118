// The source of an introduction's script, as mkintro reads it: the compiled script itself
// written as UTF-8 text, one statement per line without its NUL. Every byte is written as the
// character that the PC's screen shows for it (code page 437, the bytes 01h-1Fh and 7Fh as their
// graphic forms), so that the frame blocks and the code bytes of expressions and text functions
// read as the screen shows them. Empty lines (or lines of blanks) and comment lines, which begin
// with '#', are skipped: no statement begins with '#' or a blank.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tools {

// A comment line begins with this character.
inline constexpr char intro_comment_mark = '#';

// The compiled script: the statements one after another, each ended by its NUL. Throws
// SourceError with every fault found, each on its line: a character that is no byte's form, a
// statement that the program cannot run (check_intro_script), the line whose statement makes the
// script too long for the segment; and a script with no statement that ends the run.
std::vector<uint8_t> parse_intro_script(std::string_view source);

} // namespace tools
