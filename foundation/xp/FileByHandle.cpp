/*
 * Reads and sets file information through an open handle, with kernel32 where its functions exist
 * and with ntdll otherwise. Each public function asks its binding for an address per call, so
 * forcing the XP paths takes effect at once even though the lookup itself is done once. On the
 * ntdll way the NTSTATUS is turned into the thread's last error, which gives callers one failure
 * convention. The position in a folder listing is kept with the open handle, not here, so a
 * listing continues on the handle it began with.
 */
#include "foundation/xp/FileByHandle.h"
#include "foundation/xp/LaterFunction.h"

namespace xp {

namespace {

using GetInfoFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
using SetInfoFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

// ntdll's side: the I/O status block and the information classes used here.
struct IoStatus {
    union {
        LONG status;
        PVOID pointer;
    };
    ULONG_PTR information;
};
enum NtFileClass : int {
    kNtFullDirectory = 2,
    kNtBasic = 4,
    kNtDisposition = 13,
    kNtAttributeTag = 35,
};
const LONG kStatusNoMoreFiles = LONG(0x80000006);

using NtQueryInformationFileFn = LONG(NTAPI*)(HANDLE, IoStatus*, PVOID, ULONG, int);
using NtSetInformationFileFn = LONG(NTAPI*)(HANDLE, IoStatus*, PVOID, ULONG, int);
using NtQueryDirectoryFileFn = LONG(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, IoStatus*, PVOID, ULONG, int, BOOLEAN,
                                              PVOID, BOOLEAN);

const LaterFunction<GetInfoFn>& GetInfo()
{
    static const LaterFunction<GetInfoFn> function(L"kernel32.dll", "GetFileInformationByHandleEx");
    return function;
}

const LaterFunction<SetInfoFn>& SetInfo()
{
    static const LaterFunction<SetInfoFn> function(L"kernel32.dll", "SetFileInformationByHandle");
    return function;
}

bool NtQueryInfo(HANDLE file, int kind, void* buffer, ULONG size)
{
    static const auto query = NtdllFunction<NtQueryInformationFileFn>("NtQueryInformationFile");
    // The call needs a status block to write to, but the result is taken from the returned status.
    IoStatus io{};
    return SucceededWithLastError(query(file, &io, buffer, size, kind));
}

bool NtSetInfo(HANDLE file, int kind, void* buffer, ULONG size)
{
    static const auto set = NtdllFunction<NtSetInformationFileFn>("NtSetInformationFile");
    IoStatus io{};
    return SucceededWithLastError(set(file, &io, buffer, size, kind));
}

} // namespace

bool QueryAttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO& tag)
{
    if (GetInfoFn get = GetInfo().Get())
        return get(file, FileAttributeTagInfo, &tag, sizeof(tag));
    return NtQueryInfo(file, kNtAttributeTag, &tag, sizeof(tag));
}

bool SetBasicInfo(HANDLE file, const FILE_BASIC_INFO& basic)
{
    // Both setters take a non-const pointer, so they get a local copy and the caller's const
    // structure stays out of their reach.
    FILE_BASIC_INFO copy = basic;
    if (SetInfoFn set = SetInfo().Get())
        return set(file, FileBasicInfo, &copy, sizeof(copy));
    return NtSetInfo(file, kNtBasic, &copy, sizeof(copy));
}

bool SetDeleteDisposition(HANDLE file, bool deleteFile)
{
    FILE_DISPOSITION_INFO disposition{BOOLEAN(deleteFile)};
    if (SetInfoFn set = SetInfo().Get())
        return set(file, FileDispositionInfo, &disposition, sizeof(disposition));
    // The ntdll class takes a single BOOLEAN, so it gets a one-byte flag of its own instead of the
    // kernel32 structure.
    BOOLEAN flag = BOOLEAN(deleteFile);
    return NtSetInfo(file, kNtDisposition, &flag, sizeof(flag));
}

bool QueryFullDirectoryEntries(HANDLE folder, bool restart, void* buffer, DWORD size)
{
    if (GetInfoFn get = GetInfo().Get())
        return get(folder, restart ? FileFullDirectoryRestartInfo : FileFullDirectoryInfo, buffer, size);
    static const auto query = NtdllFunction<NtQueryDirectoryFileFn>("NtQueryDirectoryFile");
    IoStatus io{};
    // FALSE asks for as many entries as fit in the buffer, and the null name filters nothing. The
    // folder must be open for synchronous I/O: a pending status is not negative and would pass for
    // success before the buffer is filled.
    LONG status = query(folder, nullptr, nullptr, nullptr, &io, buffer, size, kNtFullDirectory, FALSE, nullptr,
                        restart ? TRUE : FALSE);
    // As a LONG this status is negative and would go through the general error mapping. Setting
    // the code here lets callers tell the end of the folder from a real failure, as they do with
    // kernel32.
    if (status == kStatusNoMoreFiles) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    return SucceededWithLastError(status);
}

} // namespace xp
