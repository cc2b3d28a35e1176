#pragma once

#include <unistd.h>

// Closes a descriptor on every way out of a function.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int d) : fd(d) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};
