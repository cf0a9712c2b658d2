// Options codes 0 to 3, served for the console user.
#include "service/options/StartupRequests.h"
#include "service/options/ConsoleUser.h"
#include "service/options/OptionsRefusal.h"
#include "service/options/RegistryKeyLinks.h"
#include "foundation/logs/Guard.h"
#include "tools/startup/StartUpList.h"

namespace serviceoptions {

namespace {

// Runs the store's call for the console user; 0 with a refusal line when no
// user is at the console or the request names another one, or when the store
// did not do it.
// Whether the console user's key that the text's label names (Run or
// RunServices), or one on the way to it, is a registry link: a write through
// it would land in another key.
bool UserStartupKeyHasLink(const CString& entryText, const CString& sid)
{
    const CString key = L"HKEY_USERS\\" + sid + L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
    for (LPCWSTR label : {kStartupLabelUserRunServices, kStartupLabelUserRun})
        if (entryText.Left(static_cast<int>(wcslen(label))) == label)
            return KeyHasLinkOnPath(key + (label == kStartupLabelUserRun ? L"Run" : L"RunServices"));
    return false;
}

// entryText: the insert's, delete's or change's text or label, empty for an
// export, which changes nothing.
template <class Call>
BYTE ForConsoleUser(LPCWSTR request, LPCWSTR requestSid, const CString& entryText, Call call)
{
    return Guarded({L"serviceoptions::ForConsoleUser: ", request}, BYTE(0), [&]() -> BYTE {
        ConsoleUser user;
        if (!OpenConsoleUser(user)) {
            LogOptionsRefusal(request, L"no user is logged on at the console");
            return 0;
        }
        if (!RequestSidIsConsoleUser(requestSid, user)) {
            LogOptionsRefusal(request, L"the request names another user than the console user");
            return 0;
        }
        // A machine-wide entry starts its program in every user's session,
        // an administrator's included: only an administrator changes one.
        const bool administrator = user.IsAdministrator();
        if (!entryText.IsEmpty() && !administrator && CStartUpList::IsMachineWide(entryText)) {
            LogOptionsRefusal(request, L"changing the startup programs of all users needs an administrator");
            return 0;
        }
        if (UserStartupKeyHasLink(entryText, user.sid)) {
            LogOptionsRefusal(request, L"a registry link on the way to the user's startup key");
            return 0;
        }
        CStartUpList store(administrator ? CStartUpList::MachineEntries::Changeable
                                         : CStartUpList::MachineEntries::Refused);
        if (!call(store, user)) {
            LogOptionsRefusal(request, L"the startup entry store did not do it (its reason is in the program log)");
            return 0;
        }
        return 1;
    });
}

} // namespace

BYTE ChangeStartupEntry(LPCWSTR label, LPCWSTR name, LPCWSTR data, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 0, change startup entry)", requestSid, label, [&](CStartUpList& store, ConsoleUser& user) {
        return store.ChangeStartupEntry(label, name, data, user.sid);
    });
}

BYTE InsertStartupEntry(LPCWSTR entryText, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 1, insert startup entry)", requestSid, entryText, [&](CStartUpList& store, ConsoleUser& user) {
        return store.InsertStartupEntry(entryText, user.sid);
    });
}

BYTE DeleteStartupEntry(LPCWSTR entryText, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 2, delete startup entry)", requestSid, entryText, [&](CStartUpList& store, ConsoleUser& user) {
        return store.DeleteStartupEntry(entryText, user.sid, user.token.Get());
    });
}

BYTE ExportStartUpEntries(LPCWSTR reportPath, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 3, export startup entries)", requestSid, CString(),
                          [&](CStartUpList& store, ConsoleUser& user) {
                              return store.ExportStartUpEntries(reportPath, user.sid, user.token.Get());
                          });
}

} // namespace serviceoptions
