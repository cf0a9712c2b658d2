/*
 * Keeps one ignore list folder for the whole process, empty until set, behind a mutex that reads
 * and writes both take.
 */
#include "engine/scan/EngineBuild.h"
#include <mutex>

namespace {
std::mutex g_folderLock;
CString g_ignoreListFolder;
} // namespace

namespace engine {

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
