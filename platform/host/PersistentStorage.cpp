#include "platform/host/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pw {

#ifdef __EMSCRIPTEN__

// The page's script (app/web/index.html) mounts the folder and keeps the flush state.
bool PersistentStorage::Kept() {
    return EM_ASM_INT({ return Module.pwStorage && Module.pwStorage.kept ? 1 : 0; }) != 0;
}

void PersistentStorage::Flush() {
    EM_ASM({
        if (Module.pwStorage) {
            Module.pwStorage.flush();
        }
    });
}

#else

bool PersistentStorage::Kept() {
    return true;
}

void PersistentStorage::Flush() {}

#endif

bool PersistentStoreFileSystem::SyncFolder(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // The page's files live in memory, where the rename is whole already; the flush is what
    // makes it last.
    (void)folder;
    PersistentStorage::Flush();
    return true;
#else
    return StoreFileSystem::SyncFolder(folder);
#endif
}

} // namespace pw
