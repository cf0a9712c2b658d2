// The options dispatcher: the code selects the operation, the fields are
// checked here and the user is always the console user.
#include "service/VistaServiceApp.h"
#include "service/ConsoleUser.h"
#include "service/LinkWorker.h"
#include "service/RequestChecks.h"
#include "service/ServiceLog.h"
#include <cstring>

namespace {

const LPCWSTR kOptions = L"options";

bool IsDecimal(const CString& text)
{
    if (text.IsEmpty() || text.GetLength() > 9)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

template <size_t N>
void PutText(wchar_t (&field)[N], const CString& text)
{
    wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

} // namespace

void CVTRVistaServiceApp::StartOptions()
{
    AddServiceLogEntry(L"In CVTRVistaServiceApp::StartOptions, the options thread");
    ServeLinkRequests(m_link, kServiceRequestOptions, L"CVTRVistaServiceApp::StartOptions",
                      [&](const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live) {
                          return ServeOptions(request, live);
                      });
}

BYTE CVTRVistaServiceApp::ServeOptions(const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live)
{
    const int code = request.nOptionCode;
    CString sid;
    if (code >= 0 && code <= 3) {
        if (!TerminatedText(request.szUserSid, sid))
            return RefuseRequest(kOptions, L"a text without its terminator");
        CString consoleSid = ConsoleUserSid();
        if (consoleSid.IsEmpty() || sid.CompareNoCase(consoleSid) != 0)
            return RefuseRequest(kOptions, L"the request names another user than the console user");
        sid = consoleSid;
    }
    CString text1, text2, path;
    switch (code) {
    case 0: {
        CString label, data;
        if (!TerminatedText(request.szSection, label) || !TerminatedText(request.szText2, text2) ||
            !TerminatedText(request.szValueData, data))
            return RefuseRequest(kOptions, L"a text without its terminator");
        return m_options.ChangeStartupEntry(label, text2, data, sid);
    }
    case 1:
    case 2:
        if (!TerminatedText(request.szText1, text1))
            return RefuseRequest(kOptions, L"a text without its terminator");
        return code == 1 ? m_options.InsertStartupEntry(text1, sid) : m_options.DeleteStartupEntry(text1, sid);
    case 4:
    case 5: {
        BYTE flags[10];
        std::memcpy(flags, request.byOptimizerFlags, sizeof(flags));
        return code == 4 ? m_options.OptimizeNetwork(flags) : m_options.RollbackNetwork(flags);
    }
    case 6: {
        CString description, sequence;
        if (!TerminatedText(request.szRestorePointDescription, description))
            return RefuseRequest(kOptions, L"a text without its terminator");
        AddServiceLogEntry(L"Options request: create a restore point");
        AddServiceLogEntry(L"Restore point description: %s", description);
        int pointResult = 0;
        BYTE result = m_options.CreateRestorePoint(description, pointResult, sequence);
        live.nRestorePointResult = pointResult;
        PutText(live.szRestorePointSequence, sequence);
        return result;
    }
    case 7: {
        CString sequence;
        if (!TerminatedText(request.szUserSid, sequence))
            return RefuseRequest(kOptions, L"a text without its terminator");
        if (!IsDecimal(sequence))
            return RefuseRequest(kOptions, L"a restore point number that is no decimal number");
        return m_options.RemoveRestorePoint(sequence);
    }
    case 8:
        return m_options.CheckBackupSpace();
    case 3:
    case 9:
    case 10:
    case 11:
        if (!TerminatedText(request.szPath, path))
            return RefuseRequest(kOptions, L"a text without its terminator");
        if (HasParentStep(path))
            return RefuseRequest(kOptions, L"a path with \"..\"");
        if (code == 3)
            return m_options.ExportStartUpEntries(path, sid);
        if (code == 9)
            return m_options.StartBackup(path);
        return code == 10 ? m_options.RestoreBackup(path) : m_options.DeleteBackup(path);
    default:
        AddServiceLogEntry(L"Wrong entry caught in Switch Case of CVTRVistaServiceApp::StartOptions()");
        return 0;
    }
}
