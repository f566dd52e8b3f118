// The console at work without a publication: every code page 437 glyph in every colour, and the
// BIOS code of each key, the mouse driver's pointer and the timer tick count, read through the
// platform interface as a program reads them. B rings the bell, C switches the cursor on and off, Esc ends the run,
// Shift-X stops the process as a failed assertion does (a message, then abort), Shift-S as a
// crash does (a write to memory that cannot be written). --earlier-handler installs a handler
// for SIGSEGV before the console opens, as a sanitizer does: it says what it took and ends the
// process with status 3.
//
//     console_demo [--mono] [--mouse] [--keep] [--earlier-handler]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sys/mman.h>
#include <unistd.h>

#include "console/console.h"
#include "pc/host/native_run.h"
#include "pc/pc.h"

namespace {

volatile char* read_only_page = nullptr; // Shift-S writes here

void earlier_handler(int, siginfo_t* info, void*) {
    const char* said = info->si_code > 0 ? "console_demo: the earlier handler took a fault\n"
                                         : "console_demo: the earlier handler took a sent SIGSEGV\n";
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, said, std::strlen(said));
    _exit(3);
}

uint16_t text_segment() {
    const pc::VideoMode mode = pc::video_get_mode();
    return mode.mode == 7 ? 0xB000 : uint16_t(0xB800 + 0x100 * mode.page);
}

void write(uint16_t segment, int row, int column, const char* text, uint8_t attribute) {
    for (; *text; ++text, ++column) {
        const uint16_t at = uint16_t(2 * (row * 80 + column));
        pc::far_write8(segment, at, uint8_t(*text));
        pc::far_write8(segment, uint16_t(at + 1), attribute);
    }
}

void demo() {
    const uint16_t screen = text_segment();
    for (uint16_t at = 0; at < 4000; at = uint16_t(at + 2)) pc::far_write16(screen, at, 0x0720);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column) {
            const uint16_t at = uint16_t(2 * ((row + 1) * 80 + 2 + 3 * column));
            pc::far_write8(screen, at, uint8_t(row * 16 + column));
            pc::far_write8(screen, uint16_t(at + 1), uint8_t(row * 16 + column));
        }
    write(screen, 0, 2, "Console demo: B bell, C cursor, Esc ends", 0x1F);
    const pc::CursorState start = pc::video_get_cursor(0);
    bool cursor_on = true;
    pc::video_set_cursor_pos(0, 0x1402);
    char line[81]; // the run may end at any platform call: nothing here needs a destructor
    for (;;) {
        uint16_t key = 0;
        if (!pc::key_peek(&key)) {
            const pc::MouseState mouse = pc::mouse_state();
            std::snprintf(line, sizeof line, "pointer %3u,%3u buttons %u ", mouse.x, mouse.y,
                          mouse.buttons);
            write(screen, 19, 55, line, 0x0E);
            std::snprintf(line, sizeof line, "ticks %8lu", static_cast<unsigned long>(pc::timer_ticks()));
            write(screen, 20, 55, line, 0x0E);
            pc::dos_idle();
            continue;
        }
        key = pc::key_read();
        std::snprintf(line, sizeof line, "key %04X", key);
        write(screen, 18, 55, line, 0x0A);
        if (key == 0x2D58) {
            std::fprintf(stderr, "console_demo: stopped on purpose\n");
            std::abort();
        }
        if (key == 0x1F53) *read_only_page = 1;
        switch (key >> 8) {
        case 0x01: pc::dos_terminate(0);
        case 0x30: pc::video_teletype(7); break;
        case 0x2E:
            cursor_on = !cursor_on;
            pc::video_set_cursor_shape(cursor_on ? start.shape : 0x2000);
            break;
        default: break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    machine::MachineOptions machine_options;
    machine_options.virtual_clock = false;
    console::ConsoleOptions console_options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mono") == 0) machine_options.mono = true;
        else if (std::strcmp(argv[i], "--mouse") == 0) machine_options.mouse_present = console_options.mouse = true;
        else if (std::strcmp(argv[i], "--keep") == 0) console_options.keep_last_screen = true;
        else if (std::strcmp(argv[i], "--earlier-handler") == 0) {
            struct sigaction action {};
            action.sa_sigaction = earlier_handler;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            sigaction(SIGSEGV, &action, nullptr);
        } else {
            std::fprintf(stderr, "usage: console_demo [--mono] [--mouse] [--keep] [--earlier-handler]\n");
            return 2;
        }
    }
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        std::perror("console_demo: mmap");
        return 1;
    }
    read_only_page = static_cast<volatile char*>(page);
    try {
        machine::Machine machine(machine_options);
        console::Console console(machine, console_options);
        pc::host::run_native(machine, demo);
        console.close();
        std::printf("%s\n", machine::describe_end(machine).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "console_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
