#include "diskintro/intro.h"

namespace diskintro {
namespace {

constexpr uint8_t mono_mode = 7;

// Steps 9 to 11 of the start-up, on the stack behind the buffers: the rest of the memory block
// goes back to DOS, and the largest free block is noted.
[[noreturn]] void give_back_memory() {
    uint16_t largest = 0;
    pc::dos_resize(pc::program_segment(), uint16_t((get(field::stack_limit) + stack_reserve) / 16), &largest);
    pc::dos_allocate(0xFFFF, &largest); // fails, and tells the largest block
    pc::near_write16(variable_offset(free_memory_kb), uint16_t(largest >> 6));
    run_script();
}

} // namespace

void start_up() {
    pc::near_write16(variable_offset(memory_kb), pc::memory_size_kb());
    const pc::Date date = pc::dos_get_date();
    set_variable('P', date.weekday);
    set_variable('Q', date.day);
    set_variable('R', date.month);
    set_variable('S', uint8_t(date.year - 1900));
    // The mode is never set: mode 7 keeps the monochrome page of the image, any other mode is a
    // colour text page.
    const pc::VideoMode video = pc::video_get_mode();
    if (video.mode != mono_mode) {
        set(field::screen_segment, uint16_t(0xB800 + 0x100 * video.page));
        set(field::screen_page, video.page);
    }
    hook_dos_services();
    set(field::pointer_state, pc::mouse_reset().status & 0x80);
    set_vector(field::saved_break_vector, pc::dos_get_vector(0x1B));
    install_break_handlers();
    const MemoryPlan plan = memory_plan(get(field::work_area));
    set(field::stack_limit, uint16_t(plan.stack_limit));
    pc::run_on_stack(uint16_t(plan.stack_top), give_back_memory);
}

void hook_dos_services() {
    set_vector(field::saved_dos_vector, pc::dos_get_vector(0x21));
    pc::dos_set_vector(0x21, pc::handler_address(catch_exit_code));
}

void install_break_handlers() {
    pc::dos_set_process(pc::program_segment());
    pc::dos_set_vector(0x1B, pc::handler_address(ignore_bios_break));
    pc::dos_set_vector(0x23, pc::handler_address(handle_ctrl_break));
    pc::dos_set_vector(0x24, pc::handler_address(fail_critical_error));
}

} // namespace diskintro
