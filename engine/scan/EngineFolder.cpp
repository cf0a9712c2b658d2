#include "engine/scan/EngineBuild.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <mutex>

namespace {
std::mutex g_folderLock;
CString g_folder;
CString g_ignoreListFolder;
} // namespace

namespace engine {

CString FilesFolder()
{
    {
        std::lock_guard<std::mutex> hold(g_folderLock);
        if (!g_folder.IsEmpty())
            return g_folder;
    }
    return CCPUInfo().GetInstallPath();
}

void SetFilesFolder(const CString& folder)
{
    std::lock_guard<std::mutex> hold(g_folderLock);
    g_folder = folder;
}

CString IgnoreListFolder()
{
    std::lock_guard<std::mutex> hold(g_folderLock);
    return g_ignoreListFolder;
}

void SetIgnoreListFolder(const CString& folder)
{
    std::lock_guard<std::mutex> hold(g_folderLock);
    g_ignoreListFolder = folder;
}

} // namespace engine
