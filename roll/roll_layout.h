// Where the roll reader keeps the fields that the reader services use: the layout type that
// the services' templates take (services/reader_layout.h). Fixed places of RollSettings, but
// for the print state and the fixed texts, which lie in the block that ends where the
// document begins.
#pragma once
#include <stdint.h>

#include "roll/roll_settings.h"
#include "roll/roll_texts.h"
#include "services/fields.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"

namespace roll {

using services::get;
using services::set;

// The first byte of the block of print state and texts (texts:: gives the places inside it).
inline uint16_t fixed_block() { return uint16_t(get(field::document_start) - texts::block_size); }

struct Layout : services::SettingsLayout<roll_settings_fields> {
    static constexpr services::TextStyle text_style = services::TextStyle::whole_markup;
    static uint16_t print_port() { return uint16_t(fixed_block() + texts::print_port); }
    static uint16_t left_margin() { return uint16_t(fixed_block() + texts::left_margin); }
    static uint16_t print_stop() { return uint16_t(fixed_block() + texts::print_stop); }
    static uint16_t print_tries() { return uint16_t(fixed_block() + texts::print_tries); }
    static uint16_t printing_box() { return uint16_t(fixed_block() + texts::printing_box); }
    static uint16_t print_error_box() { return uint16_t(fixed_block() + texts::print_error_box); }
};

} // namespace roll
