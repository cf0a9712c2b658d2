// Restore points through the system's System Restore client.
#include "service/options/RestorePoints.h"
#include "service/options/CreatedRestorePoints.h"
#include "service/options/OptionsRefusal.h"
#include "foundation/logs/Guard.h"
#include <srrestoreptapi.h>
#include <cwchar>

namespace serviceoptions {

namespace {

typedef BOOL(WINAPI* SetRestorePointFn)(PRESTOREPOINTINFOW, PSTATEMGRSTATUS);
typedef DWORD(WINAPI* RemoveRestorePointFn)(DWORD);

const wchar_t kRemoveRequest[] = L"options request (code 7, remove restore point)";

// "SrClient.dll" of the system folder, by its full path, for one call.
class SystemRestoreClient {
public:
    SystemRestoreClient()
    {
        wchar_t folder[MAX_PATH] = {};
        UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        // GetSystemDirectoryW gives 0 on failure and the needed size when the buffer is too small;
        // in both cases nothing is loaded and Loaded() stays false.
        if (length && length < MAX_PATH)
            m_module = LoadLibraryW(CString(folder) + L"\\SrClient.dll");
    }
    ~SystemRestoreClient()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    // A copy would free the same module a second time.
    SystemRestoreClient(const SystemRestoreClient&) = delete;
    SystemRestoreClient& operator=(const SystemRestoreClient&) = delete;
    bool Loaded() const { return m_module != nullptr; }
    template <class Function>
    Function Export(LPCSTR name) const
    {
        // Null both for a missing module and for a missing function, so a caller that treats the
        // two alike needs only this one check.
        return m_module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_module, name))) : nullptr;
    }

private:
    HMODULE m_module = nullptr;
};

// The number of a text of 1 to 10 decimal digits that fits 32 bits.
bool ParseSequence(LPCWSTR text, DWORD& number)
{
    size_t length = text ? wcslen(text) : 0;
    // wcsspn counts the leading digits, so a sign, a blank or a letter anywhere makes the count
    // differ from the length.
    if (length == 0 || length > 10 || wcsspn(text, L"0123456789") != length)
        return false;
    unsigned long long value = wcstoull(text, nullptr, 10);
    // Ten digits can exceed 32 bits: 4294967295 passes, 4294967296 is refused. The 64-bit value
    // itself cannot overflow with ten digits.
    if (value > 0xFFFFFFFFull)
        return false;
    number = static_cast<DWORD>(value);
    return true;
}

} // namespace

int CreateSystemRestorePoint(LPCWSTR description, CString& sequence)
{
    // Emptied first, so that every answer but 1 leaves no number behind.
    sequence.Empty();
    return Guarded({L"CreateSystemRestorePoint"}, 0, [&]() -> int {
        RESTOREPOINTINFOW point{};
        point.dwEventType = BEGIN_SYSTEM_CHANGE;
        point.dwRestorePtType = APPLICATION_INSTALL;
        // The structure starts zeroed and at most 63 characters are copied, so the description
        // stays terminated.
        wcsncpy(point.szDescription, description ? description : L"", 63);
        STATEMGRSTATUS status{};
        SystemRestoreClient client;
        // Asked apart from the export, because a missing client answers 0 and a missing function
        // -1, while Export gives null for both.
        if (!client.Loaded())
            return 0;
        auto setPoint = client.Export<SetRestorePointFn>("SRSetRestorePointW");
        if (!setPoint)
            return -1;
        if (!setPoint(&point, &status))
            return 0;
        const INT64 number = status.llSequenceNumber;
        // The point is closed at once: one left open would hold System Restore's later points back.
        RESTOREPOINTINFOW end{};
        end.dwEventType = END_SYSTEM_CHANGE;
        // The end call must carry the number of the begin call, which tells System Restore which
        // point to close.
        end.llSequenceNumber = number;
        STATEMGRSTATUS endStatus{};
        if (!setPoint(&end, &endStatus))
            return 0;
        // The record and SRRemoveRestorePoint take 32-bit numbers, so the range is checked before
        // the cast. The number is handed out only once it is recorded, as RemoveSystemRestorePoint
        // refuses a point that is not in the record.
        if (number < 0 || number > 0xFFFFFFFFll || !CCreatedRestorePoints().Add(static_cast<DWORD>(number)))
            return 0;
        sequence.Format(L"%ld", static_cast<long>(number));
        return 1;
    });
}

BYTE RemoveSystemRestorePoint(LPCWSTR sequenceText)
{
    return Guarded({L"RemoveSystemRestorePoint"}, BYTE(0), [&]() -> BYTE {
        DWORD number = 0;
        if (!ParseSequence(sequenceText, number)) {
            LogOptionsRefusal(kRemoveRequest, L"the sequence number is no decimal number");
            return 0;
        }
        CCreatedRestorePoints created;
        // Other programs make restore points too; this lookup comes before the client is loaded
        // and keeps their points from being removed.
        if (!created.Contains(number)) {
            LogOptionsRefusal(kRemoveRequest, L"the restore point was not made by the service");
            return 0;
        }
        SystemRestoreClient client;
        auto removePoint = client.Export<RemoveRestorePointFn>("SRRemoveRestorePoint");
        if (!removePoint) {
            LogOptionsRefusal(kRemoveRequest, L"the System Restore client or its function is missing");
            return 0;
        }
        if (removePoint(number) != ERROR_SUCCESS)
            return 0;
        // Dropped from the record only after the client removed the point, so a failed removal can
        // be asked for again. The answer stays 1 even if the record cannot be rewritten.
        created.Remove(number);
        return 1;
    });
}

} // namespace serviceoptions
