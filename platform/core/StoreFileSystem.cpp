/*
 * Turns each file operation of the store into a POSIX call and its result into a number or a bool,
 * and resumes reads and writes that a signal interrupted.
 */
#include "platform/core/StoreFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pw {

int StoreFileSystem::OpenToRead(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

long StoreFileSystem::Read(int file, char* data, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(file, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return static_cast<long>(n);
    }
}

int StoreFileSystem::Create(const std::string& path) {
    // O_EXCL makes the open fail when the path already exists, so a leftover file is never written
    // over.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

bool StoreFileSystem::Write(int file, const char* data, std::size_t size) {
    // One write may take fewer bytes than asked: if 60 of 100 are taken, the next round passes the
    // remaining 40. An empty buffer gives true without a call.
    while (size > 0) {
        ssize_t n = ::write(file, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool StoreFileSystem::Sync(int file) {
    return ::fsync(file) == 0;
}

bool StoreFileSystem::Close(int file) {
    return ::close(file) == 0;
}

bool StoreFileSystem::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool StoreFileSystem::SyncFolder(const std::string& folder) {
    // open fails on an empty path, so an empty folder is read as the current one.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool StoreFileSystem::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

} // namespace pw
