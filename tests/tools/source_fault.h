// What the tests of the builders' source readers share: a source refused with a given fault.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/source_reading.h"

namespace source_test {

// `parse` refuses `source` with, among its faults, one on `line` whose reason holds `reason`.
template <class Parse> void expect_fault(Parse parse, const std::string& source, int line, const std::string& reason) {
    try {
        parse(source);
        ADD_FAILURE() << "accepted: " << source;
    } catch (const tools::SourceError& e) {
        const bool found = std::any_of(e.faults.begin(), e.faults.end(), [&](const tools::SourceFault& f) {
            return f.line == line && f.reason.find(reason) != std::string::npos;
        });
        EXPECT_TRUE(found) << source << "\nfirst fault: line " << e.line << ": " << e.what();
    }
}

} // namespace source_test
