// A program of our own that puts the reader services to work on the book it is built into:
// a screen frame, a scrolling window of the first chapter with its line number and scroll
// marks, a box with the quit box's text, and the chapter's printout. It knows only pc/pc.h, the
// services and the book's settings fields and lookups, and is built both for the host and as a
// real-mode image, so that its runs on the two engines can be compared.
#pragma once

namespace services_test {

// Keys: Up and Down scroll, P prints the chapter, Esc gives the screen back and ends; any
// other key draws the box and rings the bell.
void run_exercise();

} // namespace services_test
