#pragma once

#include <cstddef>
#include <string>

namespace pw {

// The file operations a settings store goes through when it reads its file at start and when it
// saves, one call each, so that a test can make any one of them fail. The default is the
// operating system's.
class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;
    // An existing file, for reading only, without waiting on a FIFO's writer; -1 with errno set
    // on failure. The store closes it itself (Close counts the steps of a save).
    virtual int OpenToRead(const std::string& path);
    // Up to size bytes; 0 at the end of the file, -1 with errno set on failure.
    virtual long Read(int file, char* data, std::size_t size);
    // A new file, for writing only (it must not exist yet); -1 on failure.
    virtual int Create(const std::string& path);
    // The whole buffer, or false.
    virtual bool Write(int file, const char* data, std::size_t size);
    virtual bool Sync(int file);
    virtual bool Close(int file);
    // Atomically replaces to with from.
    virtual bool Rename(const std::string& from, const std::string& to);
    // Makes a rename inside the folder durable.
    virtual bool SyncFolder(const std::string& folder);
    virtual bool Remove(const std::string& path);
};

} // namespace pw
