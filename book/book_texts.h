// The book reader's fixed texts: the same in every book, not settings. They lie in one block
// that ends where the document begins (the chapter table, at chapter_table_offset + 0x0100),
// so the reader finds them from that field on every target, and the builders write them.
#pragma once
#include <stdint.h>

#include "services/print_boxes.h"

namespace book {

// The print dialog's six rows, then the empty string that ends the block.
inline constexpr uint8_t print_dialog_texts[] = {
    0xC4, 0xC4, 0xC4, 0xC4, 0xC4, ' ', 'P', 'R', 'I', 'N', 'T', 'O', 'U', 'T', ' ', 0,
    ' ', '#', '3', 'C', '#', '2', 'h', 'a', 'p', 't', 'e', 'r', 0,
    ' ', '#', '3', 'P', '#', '2', 'r', 'i', 'n', 't', 'e', 'r', ' ', 'p', 'o', 'r', 't', 0,
    ' ', '#', '3', 'F', '#', '2', 'o', 'r', 'm', ' ', 'f', 'e', 'e', 'd', 's', 0,
    ' ', '#', '3', 0xF1, '#', '2', ' ', 'L', 'e', 'f', 't', ' ', 'm', 'a', 'r', 'g', 'i', 'n',
    '#', '3', ' ', ' ', ' ', ' ', ' ', 0,
    ' ', 'R', 'e', 't', '#', '2', '=', 'G', 'o', ' ', '-', ' ', '#', '3', 'E', 's', 'c', '#', '2',
    '=', 'a', 'b', 'o', 'r', 't', ' ', 0,
    0,
};

// Fixed-width option names back to back, without terminators: an entry is picked by its index
// times its width and written with a cell budget of that width.
inline constexpr uint8_t option_names[] = {
    't', 'h', 'i', 's', ' ', 'a', 'l', 'l',                          // scope_names, 4 cells
    'L', 'P', 'T', '1', 'L', 'P', 'T', '2', 'C', 'O', 'M', '1', 'C', 'O', 'M', '2', // port_names
    ' ', 'n', 'o', 'y', 'e', 's',                                    // form_feed_names, 3 cells
};
inline constexpr uint16_t scope_name_width = 4;     // this, all
inline constexpr uint16_t port_name_width = 4;      // LPT1, LPT2, COM1, COM2
inline constexpr uint16_t form_feed_name_width = 3; // no, yes
static_assert(sizeof(option_names) == 2 * scope_name_width + 4 * port_name_width + 2 * form_feed_name_width);

// Layout of the fixed-text block, as offsets from its first byte.
namespace texts {
inline constexpr uint16_t printing_box = 0;
inline constexpr uint16_t print_error_box = printing_box + sizeof(services::printing_box);
inline constexpr uint16_t print_dialog_texts = print_error_box + sizeof(services::print_error_box);
inline constexpr uint16_t scope_names = print_dialog_texts + sizeof(book::print_dialog_texts);
inline constexpr uint16_t port_names = scope_names + 2 * scope_name_width;
inline constexpr uint16_t form_feed_names = port_names + 4 * port_name_width;
inline constexpr uint16_t block_size = form_feed_names + 2 * form_feed_name_width;
} // namespace texts

} // namespace book
