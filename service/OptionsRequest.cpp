// The options dispatcher: the code selects the operation, the texts are
// checked whole here and the user is always the console user. What each code
// does lives in service/options/.
#include "service/VistaServiceApp.h"
#include "service/LinkWorker.h"
#include "service/RequestChecks.h"
#include "service/ServiceLog.h"
#include "service/options/ConsoleUser.h"
#include "service/options/RestorePoints.h"
#include "service/options/StartupRequests.h"
#include <cstring>

namespace {

const LPCWSTR kOptions = L"options";

// N is taken from the field itself. wcsncpy fills the rest of the field with zeros after a short
// text but writes no terminator after one of N - 1 characters or more, hence the last line: with N
// = 8 a text of 10 characters keeps its first 7.
template <size_t N>
void PutText(wchar_t (&field)[N], const CString& text)
{
    wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

} // namespace

// Passes no quiet work, so this worker waits without a timeout. The lambda's captures stay valid
// because ServeLinkRequests runs it on this thread and returns only when its loop is over.
void CVTRVistaServiceApp::StartOptions()
{
    AddServiceLogEntry(L"In CVTRVistaServiceApp::StartOptions, the options thread");
    ServeLinkRequests(m_link, kServiceRequestOptions, L"CVTRVistaServiceApp::StartOptions",
                      [&](const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live) {
                          return ServeOptions(request, live);
                      });
}

// Inputs are read from the copy; only code 6 writes to the live record.
BYTE CVTRVistaServiceApp::ServeOptions(const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live)
{
    const int code = request.nOptionCode;
    CString sid;
    // Only the startup entry codes carry a SID. The test must not be widened to code 7, which uses
    // the same field for another text.
    if (code >= 0 && code <= 3) {
        if (!TerminatedText(request.szUserSid, sid))
            return RefuseRequest(kOptions, L"a text without its terminator");
        ConsoleUser user;
        if (!OpenConsoleUser(user) || sid.CompareNoCase(user.sid) != 0)
            return RefuseRequest(kOptions, L"the request names another user than the console user");
        // From here on the SID is the service's own spelling, not the client's, which may differ
        // in case.
        sid = user.sid;
    }
    // Declared ahead of the switch because C++ forbids a jump to a later case past an initialised
    // object; cases with objects of their own have braces for the same reason.
    CString text1, text2, path;
    switch (code) {
    case 0: {
        CString label, data;
        if (!TerminatedText(request.szSection, label) || !TerminatedText(request.szText2, text2) ||
            !TerminatedText(request.szValueData, data))
            return RefuseRequest(kOptions, L"a text without its terminator");
        return serviceoptions::ChangeStartupEntry(label, text2, data, sid);
    }
    case 1:
    case 2:
        if (!TerminatedText(request.szText1, text1))
            return RefuseRequest(kOptions, L"a text without its terminator");
        AddServiceLogEntry(code == 1 ? L"Options request: insert a startup entry"
                                     : L"Options request: delete a startup entry");
        return code == 1 ? serviceoptions::InsertStartupEntry(text1, sid)
                         : serviceoptions::DeleteStartupEntry(text1, sid);
    case 4:
    case 5: {
        BYTE flags[CInternetOptimizer::kFlagCount];
        // The size is that of the local array, so byOptimizerFlags must hold at least kFlagCount
        // bytes.
        std::memcpy(flags, request.byOptimizerFlags, sizeof(flags));
        return code == 4 ? m_network.Optimize(flags) : m_network.Rollback(flags);
    }
    case 6: {
        CString description, sequence;
        if (!TerminatedText(request.szRestorePointDescription, description))
            return RefuseRequest(kOptions, L"a text without its terminator");
        AddServiceLogEntry(L"Options request: create a restore point");
        AddServiceLogEntry(L"Restore point description: %s", description);
        // Both outputs are in the live record before the return, thus before the request loop
        // writes the answer tag and signals the client.
        live.nRestorePointResult = serviceoptions::CreateSystemRestorePoint(description, sequence);
        PutText(live.szRestorePointSequence, sequence);
        // The client reads the outcome from the restore point result.
        return 1;
    }
    case 7: {
        CString sequence;
        // For this code szUserSid holds the restore point's sequence number as text, not a SID.
        if (!TerminatedText(request.szUserSid, sequence))
            return RefuseRequest(kOptions, L"a text without its terminator");
        return serviceoptions::RemoveSystemRestorePoint(sequence);
    }
    case 8:
        return m_backup.CheckBackupSpace();
    // Stands with 9 to 11 because they share the path checks; its SID was already matched above.
    // Code 8 takes no path and so has a case of its own.
    case 3:
    case 9:
    case 10:
    case 11:
        if (!TerminatedText(request.szPath, path))
            return RefuseRequest(kOptions, L"a text without its terminator");
        if (HasParentStep(path))
            return RefuseRequest(kOptions, L"a path with \"..\"");
        if (code == 3) {
            AddServiceLogEntry(L"Options request: export the startup entries");
            return serviceoptions::ExportStartUpEntries(path, sid);
        }
        if (code == 9)
            return m_backup.StartBackup(path);
        // The main program sends the restore only after the user agreed to
        // the restart that carries it out.
        return code == 10 ? m_backup.RestoreBackup(path, 1) : m_backup.DeleteBackup(path);
    default:
        // Negative codes and those above 11 end here.
        AddServiceLogEntry(L"Wrong entry caught in Switch Case of CVTRVistaServiceApp::StartOptions()");
        return 0;
    }
}
