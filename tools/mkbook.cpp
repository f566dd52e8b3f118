// mkbook SOURCE -o FILE.EXE: builds a book file from a UTF-8 source (see book_source.h).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/book_check.h"
#include "tools/book_image.h"
#include "tools/book_source.h"
#include "tools/output_file.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: mkbook SOURCE -o FILE.EXE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string source_path, output_path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && output_path.empty()) output_path = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && source_path.empty()) source_path = arg;
        else return usage();
    }
    if (source_path.empty() || output_path.empty()) return usage();

    std::ifstream in(source_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "mkbook: cannot read %s\n", source_path.c_str());
        return 1;
    }
    try {
        const tools::BookDescription book = tools::parse_book_source(text.str());
        const auto file = tools::build_book_file(book);
        if (const std::string fault = tools::check_book_file(file); !fault.empty()) {
            std::fprintf(stderr, "mkbook: %s: the built file fails its own check: %s\n",
                         source_path.c_str(), fault.c_str());
            return 1;
        }
        tools::write_file_atomically(output_path, file);
    } catch (const tools::SourceError& e) {
        if (e.line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", source_path.c_str(), e.line, e.what());
        else
            std::fprintf(stderr, "%s: %s\n", source_path.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkbook: %s\n", e.what());
        return 1;
    }
    return 0;
}
