// The user that the tests of protected files act as, in a forked child (tests/shared/forked_child.h):
// one without special powers. When the tests run as root that is nobody (uid and gid 65534, no
// supplementary groups), and the test gives it the files that are to be its own; else it is the
// user the tests run as, and only a file of another user cannot be arranged.
#pragma once
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include "tests/shared/forked_child.h"

namespace test {

inline bool tests_run_as_root() { return geteuid() == 0; }
inline uid_t unprivileged_uid() { return tests_run_as_root() ? 65534 : geteuid(); }
inline gid_t unprivileged_gid() { return tests_run_as_root() ? 65534 : getegid(); }

// In the child: becomes that user. False when it cannot.
inline bool become_unprivileged() {
    if (!tests_run_as_root()) return true;
    const uid_t uid = unprivileged_uid();
    const gid_t gid = unprivileged_gid();
    return setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0;
}

// True when that user may enter `folder`: the tests' temporary folder may lie in one that only
// its owner enters (TMPDIR of a private folder), and a test then has no case to show.
inline bool unprivileged_user_can_enter(const std::string& folder) {
    return run_forked([&] { return become_unprivileged() && access(folder.c_str(), X_OK) == 0 ? 0 : 1; }).status == 0;
}

} // namespace test
