/*
 * Builds a roll's program file with formats::make_roll_file and rethrows its document errors as
 * SourceError on the source line they point at.
 */
#include "tools/roll_build.h"

#include "tools/source_reading.h"

namespace tools {

std::vector<uint8_t> build_roll_file(const RollDescription& roll, std::span<const uint8_t> reader_code) {
    try {
        return formats::make_roll_file(roll, reader_code);
    } catch (const formats::DocumentError& e) {
        const std::optional<size_t> line = e.place.line;
        throw SourceError(line && *line < roll.source_lines.size() ? roll.source_lines[*line] : 0, e.what());
    }
}

} // namespace tools
