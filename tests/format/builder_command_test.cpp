// What every builder's command line shares: the usage, on standard output, in 80 columns.
#include "tests/format/builder_command.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace builder_test;

TEST_F(BuilderCommand, HelpGoesToStandardOutputInEightyColumns) {
    const struct {
        std::string builder, program, source;
    } builders[] = {{"mkbook", MKBOOK, "SOURCE"}, {"mkroll", MKROLL, "SOURCE"}, {"mkintro", MKINTRO, "SCRIPT"}};
    for (const auto& [builder, program, source] : builders) {
        // The last option asks for help after a source and an output name, so the check after the
        // loops also shows that help writes no out.exe.
        for (const char* option : {"--help", "-h", "in.txt -o out.exe --help"}) {
            SCOPED_TRACE(builder + " " + option);
            const Outcome run = BuilderCommand::run(program, option);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            // rfind from position 0 only matches at the start, so this checks that the output
            // begins with the usage line.
            EXPECT_EQ(run.out.rfind("Usage: " + builder + " " + source + " -o FILE.EXE\n", 0), 0u) << run.out;
            std::istringstream lines(run.out);
            for (std::string line; std::getline(lines, line);) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so "é"
                // (C3h A9h) counts as one column.
                const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; });
                EXPECT_LE(columns, 79) << line;
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out.exe"));
}

} // namespace
