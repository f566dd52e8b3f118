// The replay of one fuzz target (FUZZ_TARGET) in the test suite: every input that ever failed
// it (FUZZ_REGRESSIONS, fuzz/regressions/<target>/ in the sources) and its seeds (FUZZ_SEEDS,
// gathered by the build), one test each, named by the input's file. The folders are read when
// the tests are listed, so an input added to a folder is replayed without a rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string name; // "regression_" or "seed_" and the file name, as a test name takes it
    fs::path path;
    friend void PrintTo(const Input& input, std::ostream* out) { *out << input.path; }
};

void add_inputs(std::vector<Input>& inputs, const fs::path& dir, const std::string& kind) {
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = kind + "_" + file.filename().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        while (std::any_of(inputs.begin(), inputs.end(), [&](const Input& i) { return i.name == name; })) name += "_";
        inputs.push_back({name, file});
    }
}

std::vector<Input> inputs() {
    std::vector<Input> all;
    add_inputs(all, FUZZ_REGRESSIONS, "regression");
    add_inputs(all, FUZZ_SEEDS, "seed");
    return all;
}

class FuzzInput : public ::testing::TestWithParam<Input> {};

TEST_P(FuzzInput, IsHandled) {
    std::ifstream in(GetParam().path, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().path;
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(fuzz::check_input(bytes), "") << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(FUZZ_TARGET, FuzzInput, ::testing::ValuesIn(inputs()),
                         [](const ::testing::TestParamInfo<Input>& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzInput);

} // namespace
