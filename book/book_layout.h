// Where the book reader keeps the fields that the reader services use: the layout type that
// the services' templates take (services/reader_layout.h). All are fixed places of
// BookSettings, but for the fixed texts, which lie in the block that ends where the document
// begins.
#pragma once
#include <stdint.h>

#include "book/book_settings.h"
#include "book/book_texts.h"
#include "book/fields.h"
#include "services/marked_text.h"
#include "services/reader_layout.h"

namespace book {

// The first byte of the reader's fixed-text block (texts:: gives the places inside it).
inline uint16_t fixed_texts() {
    return uint16_t(get(field::chapter_table_offset) + load_base - texts::block_size);
}

struct Layout : services::SettingsLayout<book_settings_fields> {
    static constexpr services::TextStyle text_style = services::TextStyle::hash_codes;
    static uint16_t printing_box() { return uint16_t(fixed_texts() + texts::printing_box); }
    static uint16_t print_error_box() { return uint16_t(fixed_texts() + texts::print_error_box); }
};

} // namespace book
