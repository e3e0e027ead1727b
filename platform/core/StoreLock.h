#pragma once

#include <string>

namespace pw {

// Claims a settings store for one running game, so that two games on one profile never write
// their whole stores over each other's progress. The claim is an advisory lock (flock) on the
// file PATH.lock beside the store, held while this object lives; the system drops it when the
// process ends, however it ends, so a game that was killed never leaves its store claimed. The
// holder writes its process id into the lock file, for the message of the one refused.
class StoreLock {
public:
    enum class Outcome {
        Held,          // this process has the store
        HeldElsewhere, // another running process has it
        NotNeeded,     // the path is a folder, a device or a FIFO, which the store never writes
        Unavailable,   // no lock could be made (a read-only folder, say)
    };

    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    Outcome Result() const { return _outcome; }
    // The process id the holder wrote, for HeldElsewhere; 0 when it is not known.
    long Holder() const { return _holder; }
    // Why no lock could be made, for Unavailable.
    const std::string& Reason() const { return _reason; }

    static std::string LockPath(const std::string& storePath) { return storePath + ".lock"; }

private:
    int _file = -1;
    Outcome _outcome = Outcome::Unavailable;
    long _holder = 0;
    std::string _reason;
};

} // namespace pw
