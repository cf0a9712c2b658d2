// Options codes 0 to 3, served for the console user.
#include "service/options/StartupRequests.h"
#include "service/options/ConsoleUser.h"
#include "service/options/OptionsRefusal.h"
#include "foundation/logs/Guard.h"
#include "tools/startup/StartUpList.h"

namespace serviceoptions {

namespace {

// Runs the store's call for the console user; 0 with a refusal line when no
// user is at the console or the request names another one, or when the store
// did not do it.
template <class Call>
BYTE ForConsoleUser(LPCWSTR request, LPCWSTR requestSid, Call call)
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
        // an administrator's included: a client that is not one may name
        // only a program of the system's own folders.
        CStartUpList store(user.administrator ? CStartUpList::MachinePrograms::Any
                                              : CStartUpList::MachinePrograms::SystemFoldersOnly);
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
    return ForConsoleUser(L"options request (code 0, change startup entry)", requestSid, [&](CStartUpList& store, ConsoleUser& user) {
        return store.ChangeStartupEntry(label, name, data, user.sid);
    });
}

BYTE InsertStartupEntry(LPCWSTR entryText, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 1, insert startup entry)", requestSid, [&](CStartUpList& store, ConsoleUser& user) {
        return store.InsertStartupEntry(entryText, user.sid);
    });
}

BYTE DeleteStartupEntry(LPCWSTR entryText, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 2, delete startup entry)", requestSid, [&](CStartUpList& store, ConsoleUser& user) {
        return store.DeleteStartupEntry(entryText, user.sid, user.token.Get());
    });
}

BYTE ExportStartUpEntries(LPCWSTR reportPath, LPCWSTR requestSid)
{
    return ForConsoleUser(L"options request (code 3, export startup entries)", requestSid,
                          [&](CStartUpList& store, ConsoleUser& user) {
                              return store.ExportStartUpEntries(reportPath, user.sid, user.token.Get());
                          });
}

} // namespace serviceoptions
