// The number a reader takes from its command line.
#pragma once
#include <stdint.h>

namespace services {

// The first decimal number of the command tail (at 81h of the program segment prefix, ended
// by CR): blanks and every byte that is no digit are skipped, a byte below 20h (the closing
// CR, a TAB) ends the scan with no number. Only the first run of digits counts, read modulo
// 65,536. False when there is no number.
bool read_command_line_number(uint16_t* number);

} // namespace services
