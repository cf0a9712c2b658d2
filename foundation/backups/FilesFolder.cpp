/*
 * Keeps one folder setting for the whole process behind a lock, with the program's install path as
 * the answer while it is empty.
 */
#include "foundation/backups/FilesFolder.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <mutex>

namespace {
std::mutex g_folderLock;
CString g_folder;
} // namespace

namespace engine {

CString FilesFolder()
{
    {
        std::lock_guard<std::mutex> hold(g_folderLock);
        if (!g_folder.IsEmpty())
            return g_folder;
    }
    // Reached with the lock already released, so it is not held during the path lookup.
    return CCPUInfo().GetInstallPath();
}

void SetFilesFolder(const CString& folder)
{
    std::lock_guard<std::mutex> hold(g_folderLock);
    g_folder = folder;
}

} // namespace engine
