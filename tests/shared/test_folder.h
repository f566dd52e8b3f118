// A folder of the running test's own for the files it writes: in the tests' temporary folder,
// named for this process and the test, empty when the test starts and removed when it ends.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace test {

class TestFolder {
public:
    // `prefix` names the tests that use it, such as "output_file".
    explicit TestFolder(const std::string& prefix)
        : path_(std::filesystem::path(::testing::TempDir()) /
                (prefix + "_" + std::to_string(::getpid()) + "_" + test_name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // The running test's name as one part of a path: a parameterized test's "Name/Case" too.
    static std::string test_name() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

    std::filesystem::path path_;
};

} // namespace test
