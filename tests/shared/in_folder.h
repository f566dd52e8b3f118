// The working directory changed to a folder for as long as an InFolder lives. A port's print
// command is started without a shell and its words split at blanks, so it cannot name a path
// that holds a blank (the temporary folder may); inside the folder it names its file by a
// relative name.
#pragma once
#include <filesystem>

namespace test {

class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

} // namespace test
