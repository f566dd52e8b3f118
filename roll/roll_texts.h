// What the roll reader keeps with its code, the same in every roll: its print state and its
// print texts, in one block that ends where the document begins (document_start), so that the
// reader finds them from that field on every target, and the builders write them.
#pragma once
#include <stdint.h>

#include "services/print_boxes.h"

namespace roll {

// The print dialog's four rows, then the empty string that ends the block.
inline constexpr uint8_t print_dialog_texts[] = {
    0xC4, 0xC4, 0xC4, 0xC4, 0xC4, ' ', 'P', 'R', 'I', 'N', 'T', 'O', 'U', 'T', ' ', 0,
    ' ', '#', '3', 'P', '#', '2', 'r', 'i', 'n', 't', 'e', 'r', ' ', 'p', 'o', 'r', 't', 0,
    ' ', '#', '3', 0xF1, '#', '2', ' ', 'L', 'e', 'f', 't', ' ', 'm', 'a', 'r', 'g', 'i', 'n',
    '#', '3', ' ', ' ', ' ', ' ', ' ', 0,
    ' ', 'R', 'e', 't', '#', '2', '=', 'G', 'o', ' ', '-', ' ', '#', '3', 'E', 's', 'c', '#', '2',
    '=', 'a', 'b', 'o', 'r', 't', ' ', 0,
    0,
};

// Four 4-character port names without terminators: port k's name starts at port_name_width x k.
inline constexpr uint8_t port_names[] = {'L', 'P', 'T', '1', 'L', 'P', 'T', '2',
                                         'C', 'O', 'M', '1', 'C', 'O', 'M', '2'};
inline constexpr uint16_t port_name_width = 4;
static_assert(sizeof(port_names) == 4 * port_name_width);

// Layout of the block, as offsets from its first byte: the print state with its initial values
// (print_port 0 LPT1, left_margin 1, print_stop 0, print_tries 3), then the texts.
namespace texts {
inline constexpr uint16_t print_port = 0;    // 16-bit
inline constexpr uint16_t left_margin = 2;   // 16-bit
inline constexpr uint16_t print_stop = 4;    // 8-bit
inline constexpr uint16_t print_tries = 5;   // 8-bit
inline constexpr uint16_t print_dialog_texts = 6;
inline constexpr uint16_t port_names = print_dialog_texts + sizeof(roll::print_dialog_texts);
inline constexpr uint16_t printing_box = port_names + sizeof(roll::port_names);
inline constexpr uint16_t print_error_box = printing_box + sizeof(services::printing_box);
inline constexpr uint16_t block_size = print_error_box + sizeof(services::print_error_box);
} // namespace texts

inline constexpr uint8_t initial_print_state[texts::print_dialog_texts] = {0, 0, 1, 0, 0, 3};

} // namespace roll
