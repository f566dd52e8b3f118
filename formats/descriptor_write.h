// Writing to a descriptor until every byte is out: a write may take only part of them, or be
// cut short by a signal before it took any.
#pragma once
#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace formats {

// One write as write(2) makes it: how many of the `size` bytes at `data` went to `fd`, or -1
// with errno set. A test puts its own in place of the system's.
using WriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;

// 0 once all `size` bytes are written; else the system's error number of the write that failed.
int write_all(int fd, const void* data, size_t size);
// The same through `write`.
int write_all(int fd, const void* data, size_t size, const WriteCall& write);

} // namespace formats
