// Bytes whose write stalls halfway until the test lets it go on, so that a test knows the writer
// is inside its write, and can look at the folder and send a signal then, with no clock to race.
// The bytes are two pages of a child process: the first is there, the second is not, and the
// child's userfaultfd, which the test holds, is told when the write reaches it. Closing that
// descriptor lets the write go on (the second page reads as zeros). A userfaultfd that handles
// faults in the kernel's own reads is for root (or a system that allows it to everyone).
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <linux/userfaultfd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace stalling {

inline size_t page_size() { return size_t(sysconf(_SC_PAGESIZE)); }

// True when this process may make a userfaultfd that handles the kernel's reads.
inline bool available() {
    const int uffd = int(syscall(SYS_userfaultfd, O_CLOEXEC));
    if (uffd < 0) return false;
    close(uffd);
    return true;
}

// One byte with one descriptor beside it, as a socket hands a descriptor over.
struct Handover {
    char one = 0;
    iovec data{&one, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    Handover() {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
};

// In the child: the bytes (the first page 'a'), once their userfaultfd is handed over through
// `socket`; an empty span when it cannot be made.
inline std::span<const uint8_t> make_bytes(int socket) {
    const size_t page = page_size();
    const int uffd = int(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK));
    uffdio_api api{};
    api.api = UFFD_API;
    void* at = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (uffd < 0 || ioctl(uffd, UFFDIO_API, &api) != 0 || at == MAP_FAILED) return {};
    std::memset(at, 'a', page);
    uffdio_register missing{};
    missing.range = {uint64_t(uintptr_t(at)), uint64_t(2 * page)};
    missing.mode = UFFDIO_REGISTER_MODE_MISSING;
    if (ioctl(uffd, UFFDIO_REGISTER, &missing) != 0) return {};

    Handover handover;
    msghdr& message = handover.message;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &uffd, sizeof(int));
    if (sendmsg(socket, &message, 0) != 1) return {};
    close(uffd); // the test's copy alone keeps it open
    return {static_cast<const uint8_t*>(at), 2 * page};
}

// In the test: the userfaultfd that the child hands over, or -1 when the child could not make it
// (it then closes its end of the socket).
inline int take_handle(int socket) {
    Handover handover;
    msghdr& message = handover.message;
    if (recvmsg(socket, &message, MSG_CMSG_CLOEXEC) != 1) return -1;
    const cmsghdr* rights = CMSG_FIRSTHDR(&message);
    if (!rights || rights->cmsg_type != SCM_RIGHTS) return -1;
    int uffd = -1;
    std::memcpy(&uffd, CMSG_DATA(rights), sizeof(int));
    return uffd;
}

// In the test: waits until the write of the child `pid` stalls on the second page. False when
// the child ended first.
inline bool wait_for_stall(int uffd, pid_t pid) {
    const int child = int(syscall(SYS_pidfd_open, pid, 0));
    pollfd ready[2] = {{uffd, POLLIN, 0}, {child, POLLIN, 0}};
    bool stalled = false;
    while (!stalled) {
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        uffd_msg event{};
        // A fault can be woken before it is read: then the read finds none, and the wait goes on.
        stalled = (ready[0].revents & POLLIN) && read(uffd, &event, sizeof event) == ssize_t(sizeof event) &&
                  event.event == UFFD_EVENT_PAGEFAULT;
        if (!stalled && ready[1].revents) break;
    }
    if (child >= 0) close(child);
    return stalled;
}

} // namespace stalling
