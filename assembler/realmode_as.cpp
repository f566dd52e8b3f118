// The assembler of the real-mode images: g++ reaches it as `as` (through -B) and it hands each
// file on to the real assembler (REALMODE_AS) once it has made the program's near calls 16-bit
// (assembler/near_calls.h), in place.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "assembler/near_calls.h"

namespace {

bool rewrite_file(const char* path) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::ofstream out(path, std::ios::trunc);
    out << assembler::make_near_calls_16bit(text.str());
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.size() > 2 && arg.ends_with(".s") && arg[0] != '-' && !rewrite_file(argv[i])) {
            std::fprintf(stderr, "realmode_as: cannot rewrite %s\n", argv[i]);
            return 1;
        }
    }
    argv[0] = const_cast<char*>(REALMODE_AS);
    execvp(REALMODE_AS, argv);
    std::perror("realmode_as: " REALMODE_AS);
    return 1;
}
