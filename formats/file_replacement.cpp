#include "formats/file_replacement.h"

#include "formats/descriptor_write.h"
#include "formats/output_failure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace formats {
namespace {

// A descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now: 0, or the error number of the close.
    int close() {
        const int closed = ::close(fd_);
        fd_ = -1;
        return closed == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Every signal that can be held back is, for as long as this lives (SIGKILL and SIGSTOP cannot
// be); one that comes meanwhile acts when it ends.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_;
};

struct Place {
    std::string folder; // "." for a bare name
    std::string name;   // empty for a path that ends in '/'
};

Place place_of(const std::string& target) {
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) return {".", target};
    return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

// The longest name that the folder's file system takes.
size_t longest_name(int folder) {
    const long longest = fpathconf(folder, _PC_NAME_MAX);
    return longest > 0 ? size_t(longest) : size_t(NAME_MAX);
}

// A name beside `name` for the new file while it is put in place: as much of `name` as leaves
// room for a dot and six random letters or digits within `longest`, cut where a UTF-8 character
// begins.
std::string temporary_name(const std::string& name, size_t longest) {
    static constexpr char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t tail = 7;
    size_t kept = std::min(name.size(), longest > tail ? longest - tail : 0);
    while (kept > 0 && kept < name.size() && (uint8_t(name[kept]) & 0xC0) == 0x80) --kept;
    uint8_t random[6];
    if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
        // Without random bytes any name will do: one that is taken is tried again.
        static unsigned count = 0;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t mixed = uint64_t(now.tv_nsec) * 2654435761u + uint64_t(getpid()) * 40503u + ++count;
        for (uint8_t& r : random) r = uint8_t(mixed >>= 5);
    }
    std::string out = name.substr(0, kept) + '.';
    for (const uint8_t r : random) out += symbols[r % (sizeof symbols - 1)];
    return out;
}

// Calls give(NAME) with temporary names beside `name` until one is not taken. 0 with that name
// in `temporary`, or the error number of the last try.
template <typename Give>
int under_temporary_name(const std::string& name, size_t longest, std::string& temporary, Give give) {
    for (int tries = 0; tries < 100; ++tries) {
        temporary = temporary_name(name, longest);
        if (give(temporary.c_str())) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The new file's content; then the old file's owner and mode, after the write, which takes the
// set-ID bits away; then everything on disk. 0, or the error number.
int fill(int fd, const struct stat* old, std::span<const uint8_t> bytes) {
    if (const int error = write_all(fd, bytes.data(), bytes.size())) return error;
    if (old) {
        mode_t mode = old->st_mode & 07777;
        // Only the owner may give a file away: where that fails the file stays ours, and loses
        // the set-ID bits that were the other owner's.
        if ((old->st_uid != geteuid() || old->st_gid != getegid()) && fchown(fd, old->st_uid, old->st_gid) != 0)
            mode &= ~mode_t(S_ISUID | S_ISGID);
        if (fchmod(fd, mode) != 0) return errno;
    }
    return fsync(fd) != 0 ? errno : 0;
}

// The new file could not be made. A folder that the user may not write is named: an old file
// that the user may write is replaced through a new file there too.
[[noreturn]] void creation_failed(const std::string& path, const Place& place, const struct stat* old, int error) {
    if (error != EACCES || faccessat(AT_FDCWD, place.folder.c_str(), W_OK, AT_EACCESS) == 0)
        output_failure("write", path, error);
    char* real = realpath(place.folder.c_str(), nullptr);
    const std::string folder = real ? real : place.folder;
    std::free(real);
    output_failure("write", path, error,
                   "its folder " + folder + " is not writable" +
                       (old ? " (the file is replaced whole through a new file beside it)" : ""));
}

// The file made without a name, written, then linked in: under its own name where none stood,
// else under a temporary name renamed over the old file.
void replace_through_unnamed(const std::string& path, const Place& place, int folder, size_t longest,
                             const struct stat* old, Descriptor& file, std::span<const uint8_t> bytes) {
    if (const int error = fill(file.get(), old, bytes)) output_failure("write", path, error);
    // Linking the descriptor's /proc link gives the file a name, as no other call does for a user
    // without special powers. The descriptor is closed with the file on disk already.
    const std::string own = "/proc/self/fd/" + std::to_string(file.get());
    const auto link_as = [&](const char* name) {
        return linkat(AT_FDCWD, own.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0;
    };
    const HeldSignals held; // from here the file has a name
    if (!old) {
        if (link_as(place.name.c_str())) return;
        if (errno != EEXIST) output_failure("write", path, errno);
        // A file came meanwhile: it is replaced as an old one is.
    }
    std::string temporary;
    if (const int error = under_temporary_name(place.name, longest, temporary, link_as))
        output_failure("write", path, error);
    if (renameat(folder, temporary.c_str(), folder, place.name.c_str()) != 0) {
        const int error = errno;
        unlinkat(folder, temporary.c_str(), 0);
        output_failure("replace", path, error);
    }
}

// The file made under a temporary name, written and renamed over the target, with the signals
// held back for as long as the temporary name stands (a write of a publication is short).
void replace_through_named(const std::string& path, const Place& place, int folder, size_t longest,
                           const struct stat* old, std::span<const uint8_t> bytes) {
    const HeldSignals held;
    std::string temporary;
    int fd = -1;
    if (const int error = under_temporary_name(place.name, longest, temporary, [&](const char* name) {
            fd = openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            return fd >= 0;
        }))
        creation_failed(path, place, old, error);
    Descriptor file(fd);
    int error = fill(file.get(), old, bytes);
    if (const int closed = file.close(); closed && !error) error = closed;
    const char* failed = "write";
    if (!error && renameat(folder, temporary.c_str(), folder, place.name.c_str()) == 0) return;
    if (!error) {
        error = errno;
        failed = "replace";
    }
    unlinkat(folder, temporary.c_str(), 0);
    output_failure(failed, path, error);
}

} // namespace

void replace_file(const std::string& path, const std::string& target, const struct stat* old,
                  bool descriptors_named, std::span<const uint8_t> bytes) {
    const Place place = place_of(target);
    if (place.name.empty()) output_failure("write", path, EISDIR); // as the shell answers "> no/"
    // The folder is opened once and the names are taken inside it, so that a long path to it
    // adds nothing to the length of the temporary name.
    const Descriptor folder(open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) output_failure("write", path, errno);
    const size_t longest = longest_name(folder.get());
    if (descriptors_named) {
        // New files get the usual permissions (0666 less the umask, or the folder's default ACL).
        Descriptor unnamed(openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (unnamed.get() >= 0) return replace_through_unnamed(path, place, folder.get(), longest, old, unnamed, bytes);
        // A file system without unnamed files says so in one of three ways.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) creation_failed(path, place, old, errno);
    }
    replace_through_named(path, place, folder.get(), longest, old, bytes);
}

} // namespace formats
