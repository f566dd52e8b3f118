// The sample introduction as the build writes it: samples/intro.txt built with mkintro.
#pragma once
#include "tests/diskintro/scenario.h"

namespace intro_test {

// The introduction file.
Bytes sample_file();
// The compiled script that it carries: 41 statements, 2,572 bytes.
Bytes sample_script();

} // namespace intro_test
