#pragma once

#include "platform/core/StoreFileSystem.h"

#include <string>

namespace pw {

// Where the game keeps what must outlive it: on the desktop the disk keeps every file already;
// in a browser the folder lives in memory and is copied into the browser's storage (IndexedDB)
// by a flush, which the page also runs as it is hidden or closed.
class PersistentStorage {
public:
    // False where the browser refused its storage (private browsing, storage switched off): the
    // game plays on, and what it writes goes when the page does.
    static bool Kept();
    // Starts copying what changed into the browser's storage; a flush asked for while one runs
    // follows it. Nothing to do on the desktop.
    static void Flush();
};

// The settings store's file operations, with each completed save flushed to the browser's
// storage.
class PersistentStoreFileSystem : public StoreFileSystem {
public:
    bool SyncFolder(const std::string& folder) override;
};

} // namespace pw
