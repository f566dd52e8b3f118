/*
 * Rings the bell by passing BEL (07h) to the BIOS teletype output.
 */
#include "services/bell.h"

#include "pc/pc.h"

namespace services {

void beep() { pc::video_teletype(0x07); }

} // namespace services
