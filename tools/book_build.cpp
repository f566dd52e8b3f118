#include "tools/book_build.h"

#include "formats/program_file_writer.h"
#include "tools/source_reading.h"

namespace tools {
namespace {

formats::BookContents contents_of(const BookDescription& book) {
    formats::BookContents contents{book.title, book.options, {}};
    contents.chapters.reserve(book.chapters.size());
    for (const BookChapter& chapter : book.chapters) contents.chapters.push_back({chapter.title, chapter.lines});
    return contents;
}

// The source line of a chapter's title or of one of its lines; 0 (the source as a whole) for a
// description that does not say.
int source_line(const BookDescription& book, const formats::DocumentPlace& place) {
    if (place.chapter >= book.chapters.size()) return 0;
    const BookChapter& chapter = book.chapters[place.chapter];
    if (!place.line) return chapter.source_line;
    return *place.line < chapter.source_lines.size() ? chapter.source_lines[*place.line] : 0;
}

} // namespace

std::vector<uint8_t> build_book_image(const BookDescription& book, std::span<const uint8_t> reader_code) {
    try {
        return formats::make_book_image(contents_of(book), reader_code);
    } catch (const formats::DocumentError& e) {
        throw SourceError(source_line(book, e.place), e.what());
    }
}

std::vector<uint8_t> build_book_file(const BookDescription& book, std::span<const uint8_t> reader_code) {
    return formats::make_program_file(build_book_image(book, reader_code));
}

} // namespace tools
