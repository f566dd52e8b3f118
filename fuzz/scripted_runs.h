// The runs of the file targets, one for each player: its key script and the simulated PC it
// runs on. A script goes on past the screens that a small file has, for the files that the
// fuzzer makes larger.
#pragma once
#include "fuzz/file_run.h"

namespace fuzz {

// Both views, the print dialog, a printout, one that fails (on LPT2 when the file prints on
// LPT1) and the quit box.
ScriptedRun book_run();
// The view from top to bottom and back, a printout on the stored port, the print dialog with
// the port and the margin changed and a printout there (which fails, retried and aborted, when
// the stored port is LPT1), and the quit box answered N, then Y.
ScriptedRun roll_run();
// Every way a wait ends: the Ctrl-C question answered N, a click, keys, the pointer pushed to
// either side, time-outs (past midnight, on a clock that starts at 23:59:30 on the last day of
// 1999) and the question answered Y, with a mouse driver present.
ScriptedRun intro_run();

} // namespace fuzz
