// The near calls of a real-mode image made 16-bit: the rewriting that the images' assembler
// (assembler/realmode_as.cpp) does to the assembly of an image before the real assembler sees it.
#pragma once
#include <string>

namespace assembler {

// The assembly text with the calls and returns of the routines that qualify made 16-bit
// (callw, retw); text without .code16gcc comes back as it is.
std::string make_near_calls_16bit(const std::string& assembly);

} // namespace assembler
