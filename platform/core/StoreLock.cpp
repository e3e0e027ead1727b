#include "platform/core/StoreLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

StoreLock::StoreLock(const std::string& storePath) {
    // A path that is a folder, a device or a FIFO is never written by the store, so there is
    // nothing to claim, and no lock file is made beside it (in /dev, say).
    struct stat info {};
    if (::stat(storePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        _outcome = Outcome::NotNeeded;
        return;
    }
    const std::string path = LockPath(storePath);
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    _file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool writable = _file >= 0;
    if (_file < 0 && (errno == EACCES || errno == EROFS)) {
        // A lock file of another user's, or on a read-only disk: a lock needs no writing.
        _file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (_file < 0) {
        _reason = "cannot open " + path + " (" + std::strerror(errno) + ")";
        return;
    }
    int locked = 0;
    do {
        locked = ::flock(_file, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            _outcome = Outcome::HeldElsewhere;
            char text[32] = {};
            ssize_t n = ::pread(_file, text, sizeof text - 1, 0);
            _holder = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        } else {
            _reason = "cannot lock " + path + " (" + std::strerror(error) + ")";
        }
        ::close(_file);
        _file = -1;
        return;
    }
    _outcome = Outcome::Held;
    std::string pid = std::to_string(::getpid()) + "\n";
    if (writable && ::ftruncate(_file, 0) == 0) {
        ssize_t written = ::pwrite(_file, pid.data(), pid.size(), 0);
        (void)written; // the id only makes a refusal's message more helpful
    }
}

StoreLock::~StoreLock() {
    if (_file >= 0) {
        // The file itself stays: removing it would let a third game lock a new file of the same
        // name while a second still waits on the old one.
        ::close(_file);
    }
}

} // namespace pw
