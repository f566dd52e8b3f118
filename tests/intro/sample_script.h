// The introduction script of a distribution disk, compiled, as the program's image carries it:
// 41 statements, 2,572 bytes.
#pragma once
#include <string>
#include <vector>

#include "tests/intro/scenario.h"

namespace intro_test {

std::vector<std::string> sample_statements();
Bytes sample_script();

} // namespace intro_test
