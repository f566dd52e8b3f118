// The start-up code of a real-mode image: the first code behind the settings block, reached by
// the entry jump at 0100h.
extern "C" void program_entry(); // the image's start routine, generated per image

extern "C" void check_processor(); // pc/dos/processor_check.cpp: 8086 code, called with callw

// First the processor check, which an 8086 runs too. Then: DOS sets SP and leaves the high
// half of ESP as it finds it; the compiled code addresses the stack through ESP, so the high
// half must be 0. The compiled code also expects DF clear.
extern "C" __attribute__((naked, section(".text.start"))) void dos_start() {
    asm(R"(
        callw check_processor
        cld
        movzwl %sp, %esp
        calll program_entry
    )");
}
