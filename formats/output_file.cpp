#include "formats/output_file.h"

#include "formats/descriptor_write.h"
#include "formats/file_replacement.h"
#include "formats/output_failure.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace formats {
namespace {

constexpr int max_links = 40; // as the system follows them before it gives ELOOP

// Where a chain of symbolic links ends: the path itself when it is no link.
struct Target {
    std::string path;
    bool descriptor = false; // a descriptor's name (/dev/stdout, /dev/fd/N): no path to replace
};

// The folder whose links name what descriptors are open on, when the system shows one. An empty
// folder where /proc would be mounted does not count: every link on that disk would be taken
// for a descriptor's name.
std::optional<dev_t> descriptor_links_device() {
    struct statfs kind {};
    struct stat proc {};
    if (statfs("/proc", &kind) != 0 || kind.f_type != PROC_SUPER_MAGIC || lstat("/proc", &proc) != 0)
        return std::nullopt;
    return proc.st_dev;
}

Target follow_links(const std::string& path, std::optional<dev_t> descriptor_links) {
    std::string at = path;
    for (int hops = 0; hops < max_links; ++hops) {
        struct stat link {};
        if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {at};
        // The links of /proc name what a descriptor is open on, which may be no path at all
        // ("pipe:[1234]") or a file that the descriptor's owner writes to itself.
        if (link.st_dev == descriptor_links) return {at, true};
        std::string target(size_t(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(at.c_str(), target.data(), target.size());
        if (n < 0) output_failure("write", path, errno);
        target.resize(size_t(n));
        if (target.empty()) output_failure("write", path, ENOENT);
        if (target[0] != '/') {
            const size_t slash = at.rfind('/');
            if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
        }
        at = target;
    }
    output_failure("write", path, ELOOP);
}

// The descriptor of this process that `at` names (/proc/self/fd/N, also reached as /dev/fd/N or
// /dev/stdout), or -1 when it names none of ours.
int own_descriptor(const std::string& at) {
    const size_t slash = at.rfind('/');
    const std::string number = at.substr(slash + 1);
    if (slash == std::string::npos || number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    struct stat folder {}, own {}, named {}, open_on {};
    const int fd = std::stoi(number);
    if (stat(slash == 0 ? "/" : at.substr(0, slash).c_str(), &folder) != 0 || stat("/proc/self/fd", &own) != 0 ||
        folder.st_dev != own.st_dev || folder.st_ino != own.st_ino || fstat(fd, &open_on) != 0 ||
        stat(at.c_str(), &named) != 0 || named.st_dev != open_on.st_dev || named.st_ino != open_on.st_ino)
        return -1;
    return fd;
}

// A device, a FIFO, a terminal or a descriptor's name: the bytes go there as they are written.
// A descriptor of ours is written through, at its own place, as `cat` would write it: what the
// shell set up (> or >>) holds, and what it writes there next comes behind the bytes. Another's
// descriptor that is open on a regular file gets them behind what the file holds.
void write_directly(const std::string& path, const std::string& at, std::span<const uint8_t> bytes) {
    if (const int own = own_descriptor(at); own >= 0) {
        if (const int error = write_all(own, bytes.data(), bytes.size())) output_failure("write", path, error);
        return;
    }
    const int fd = open(at.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) output_failure("write", path, errno);
    struct stat status {};
    int error = fstat(fd, &status) != 0 ? errno : 0;
    if (!error && S_ISREG(status.st_mode) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND) != 0) error = errno;
    if (!error) error = write_all(fd, bytes.data(), bytes.size());
    if (close(fd) != 0 && !error) error = errno;
    if (error) output_failure("write", path, error);
}

// Where a file that does not exist yet would be made: its folder (device and inode) and name.
// None when the path leads to no folder that exists.
std::optional<std::tuple<dev_t, ino_t, std::string>> place_to_make(const std::string& path) {
    Target target;
    try {
        target = follow_links(path, descriptor_links_device());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.path.substr(0, slash);
    struct stat status {};
    if (target.descriptor || stat(folder.c_str(), &status) != 0) return std::nullopt;
    return std::tuple{status.st_dev, status.st_ino, target.path.substr(slash + 1)};
}

} // namespace

void write_output_file(const std::string& path, std::span<const uint8_t> bytes) {
    const std::optional<dev_t> descriptor_links = descriptor_links_device();
    const Target target = follow_links(path, descriptor_links);
    if (target.descriptor) return write_directly(path, target.path, bytes);
    struct stat status {};
    if (stat(target.path.c_str(), &status) != 0) {
        if (errno != ENOENT) output_failure("write", path, errno);
        return replace_file(path, target.path, nullptr, descriptor_links.has_value(), bytes);
    }
    if (S_ISDIR(status.st_mode)) output_failure("write", path, EISDIR);
    if (!S_ISREG(status.st_mode)) return write_directly(path, target.path, bytes);
    // A file that the user may not write is refused, as the shell refuses it, though a writable
    // folder would let it be replaced. Root may write any, and so replaces it.
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) output_failure("write", path, errno);
    replace_file(path, target.path, &status, descriptor_links.has_value(), bytes);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool same_destination(const std::string& a, const std::string& b) {
    if (same_file(a, b)) return true;
    struct stat status {};
    if (stat(a.c_str(), &status) == 0 || stat(b.c_str(), &status) == 0) return false;
    const auto place = place_to_make(a);
    return place && place == place_to_make(b);
}

} // namespace formats
