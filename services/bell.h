#pragma once

namespace services {

// Sounds the bell through the BIOS teletype; nothing is written into the text page.
void beep();

} // namespace services
