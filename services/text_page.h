// The text page: 80 x 25 cells of a character byte and an attribute byte, addressed by the
// byte offset 2 x (row x 80 + column) of a cell's character byte.
#pragma once
#include <stdint.h>

namespace services {

// Writes count cells from cell on, each the character and the attribute in one 16-bit store;
// gives back the cell after them. Nothing is clipped: past column 79 the next row goes on.
uint16_t put_cells(uint16_t segment, uint16_t cell, uint8_t ch, uint8_t attribute, uint16_t count);

// Copies count cells (16-bit words) from one far place to another, in ascending order.
void copy_cells(uint16_t from_segment, uint16_t from, uint16_t to_segment, uint16_t to, uint16_t count);

} // namespace services
