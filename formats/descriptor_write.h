// Writing to a descriptor until every byte is out: a write may take only part of them, or be
// cut short by a signal before it took any.
#pragma once
#include <cstddef>

namespace formats {

// 0 once all `size` bytes are written; else the system's error number of the write that failed.
int write_all(int fd, const void* data, size_t size);

} // namespace formats
