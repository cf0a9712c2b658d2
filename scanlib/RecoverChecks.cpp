#include "scanlib/RecoverChecks.h"
#include "foundation/backups/RecoverDatabase.h"
#include <windows.h>
#include <mutex>
#include <vector>

namespace hivecomb {

namespace {

// The recover list as last read, with the size and time of last change it had
// then: a recover run's requests, one per entry, share one read of the list,
// and a list changed since is read again.
struct ReadList {
    CString path;
    ULONGLONG size = 0;
    FILETIME written{};
    std::vector<CRecoverRecord> records;
};

std::mutex g_listLock;
ReadList g_list;

bool Stamp(const CString& path, ULONGLONG& size, FILETIME& written)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    written = data.ftLastWriteTime;
    return true;
}

} // namespace

bool IsRecoverListRecord(const CString& key, const CString& value, const CString& data, int valueType,
                         const CString& backupFile)
{
    const CString path = CRecoverDatabase::NewDatabasePath();
    std::lock_guard<std::mutex> hold(g_listLock);
    ULONGLONG size = 0;
    FILETIME written{};
    if (!Stamp(path, size, written)) {
        g_list = ReadList{};
        return false;
    }
    if (g_list.path != path || g_list.size != size || g_list.written.dwLowDateTime != written.dwLowDateTime ||
        g_list.written.dwHighDateTime != written.dwHighDateTime) {
        g_list = ReadList{};
        if (!CRecoverDatabase::Read(path, CRecoverDatabase::Format::New6Lines, g_list.records))
            return false;
        g_list.path = path;
        g_list.size = size;
        g_list.written = written;
    }
    for (const CRecoverRecord& record : g_list.records)
        if (record.key == key && record.value == value && record.data == data && record.valueType == valueType &&
            record.backupFile == backupFile)
            return CRecoverDatabase::IsRecoverable(record);
    return false;
}

} // namespace hivecomb
