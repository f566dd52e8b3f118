#include "formats/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace formats {
namespace {

constexpr int max_links = 40; // as the system follows them before it gives ELOOP

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(error));
}

// Where a chain of symbolic links ends: the path itself when it is no link.
struct Target {
    std::string path;
    bool descriptor = false; // a descriptor's name (/dev/stdout, /dev/fd/N): no path to replace
};

Target follow_links(const std::string& path) {
    struct stat proc {};
    const bool have_proc = lstat("/proc", &proc) == 0;
    std::string at = path;
    for (int hops = 0; hops < max_links; ++hops) {
        struct stat link {};
        if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {at};
        // The links of /proc name what a descriptor is open on, which may be no path at all
        // ("pipe:[1234]") or a file that the descriptor's owner writes to itself.
        if (have_proc && link.st_dev == proc.st_dev) return {path, true};
        std::string target(size_t(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(at.c_str(), target.data(), target.size());
        if (n < 0) fail("write", path, errno);
        target.resize(size_t(n));
        if (target.empty()) fail("write", path, ENOENT);
        if (target[0] != '/') {
            const size_t slash = at.rfind('/');
            if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
        }
        at = target;
    }
    fail("write", path, ELOOP);
}

// 0, or the error that stopped the writing.
int write_all(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += size_t(n);
    }
    return 0;
}

// A device, a FIFO, a terminal or a descriptor's name: the bytes go there as they are written.
// A regular file reached through a descriptor's name gets them behind what it holds, so that
// what the shell set up (> or >>) and what went there before stay as they are.
void write_directly(const std::string& path, std::span<const uint8_t> bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("write", path, errno);
    struct stat status {};
    int error = fstat(fd, &status) != 0 ? errno : 0;
    if (!error && S_ISREG(status.st_mode) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND) != 0) error = errno;
    if (!error) error = write_all(fd, bytes);
    if (close(fd) != 0 && !error) error = errno;
    if (error) fail("write", path, error);
}

// A regular file at `target` (`old` is what stands there, or null), whole or not at all.
void replace(const std::string& path, const std::string& target, const struct stat* old,
             std::span<const uint8_t> bytes) {
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) fail("write", path, errno);
    mode_t mode;
    if (old) {
        mode = old->st_mode & 07777;
        // Only the owner may give a file away: where that fails the file stays ours, and
        // loses the set-ID bits that were the other owner's.
        if ((old->st_uid != geteuid() || old->st_gid != getegid()) && fchown(fd, old->st_uid, old->st_gid) != 0)
            mode &= ~mode_t(S_ISUID | S_ISGID);
    } else {
        // mkstemp makes the file readable by its owner alone; give it the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int error = write_all(fd, bytes);
    if (!error && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        unlink(temporary.c_str());
        fail("write", path, error);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        fail("replace", path, error);
    }
}

} // namespace

void write_output_file(const std::string& path, std::span<const uint8_t> bytes) {
    const Target target = follow_links(path);
    if (target.descriptor) return write_directly(path, bytes);
    struct stat status {};
    if (stat(target.path.c_str(), &status) != 0) {
        if (errno != ENOENT) fail("write", path, errno);
        return replace(path, target.path, nullptr, bytes);
    }
    if (S_ISDIR(status.st_mode)) fail("write", path, EISDIR);
    if (!S_ISREG(status.st_mode)) return write_directly(path, bytes);
    replace(path, target.path, &status, bytes);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace formats
