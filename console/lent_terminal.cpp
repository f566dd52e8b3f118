#include "console/lent_terminal.h"

#include <sys/mman.h>
#include <unistd.h>

#include "console/terminal_capabilities.h"
#include "console/terminal_guard.h"

namespace console {
namespace {
volatile sig_atomic_t unshared = 0;
}

LentTerminal::LentTerminal(bool mouse) : taken_(&unshared) {
    void* memory = mmap(nullptr, sizeof(sig_atomic_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) { // else the child's mark stays its own, and the terminal is its to give back
        taken_ = static_cast<volatile sig_atomic_t*>(memory);
        shared_ = true;
    }
    *taken_ = 0;
    on_terminal_ = tcgetattr(STDIN_FILENO, &found_) == 0;
    // CAN first: it ends an escape sequence that the child was cut off in the middle of.
    sequence_ = "\x18" + leave_sequence(mouse);
    guard::keep_taken_in(taken_);
}

LentTerminal::~LentTerminal() {
    guard::keep_taken_in(nullptr);
    if (shared_) munmap(const_cast<sig_atomic_t*>(taken_), sizeof(sig_atomic_t));
}

bool LentTerminal::take_back() {
    if (!*taken_) return false;
    guard::write_all(STDOUT_FILENO, sequence_.data(), sequence_.size());
    if (on_terminal_) guard::set_terminal(found_);
    *taken_ = 0;
    return true;
}

bool LentTerminal::take_back_while_stopped() {
    return !guard::in_background() && take_back();
}

} // namespace console
