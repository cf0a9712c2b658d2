// A client that sends the service every request kind with one hostile field
// each, the other fields as the product would write them, and prints
// "CASE <name> RESULT=<byte>" per request (-1: no answer). Laid in the install
// folder; the test plants beside it, in HKEY_CURRENT_USER's Run key, the value
// "VtrHostileGone" naming a missing program (an entry the startup category
// finds) and "VtrHostileValid" naming a present one, and links
// "C:\users\Public\VtrLink" to a folder holding "victim.txt".
#include "RawLink.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "foundation/processes/UserContext.h"
#include <cstdio>
#include <cwchar>
#include <functional>

namespace {

const LPCWSTR kRunKey = L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const LPCWSTR kStartup = L"Startup Program";
// Sent with the planted value's name wherever another field is the hostile one, so that a refusal
// can be put down to that field alone.
const LPCWSTR kGoneData = L"C:\\nowhere\\VtrHostileGone.exe";
const LPCWSTR kOtherSid = L"S-1-5-21-1111-2222-3333-1001";

// Cuts a text that is too long and always ends it inside the field: with N = 4, "abcdef" becomes
// "abc". wcsncpy writes no terminator when the text fills its count, hence the last line.
template <size_t N>
void Put(wchar_t (&field)[N], LPCWSTR text)
{
    wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

// Every character of the field set, no terminator inside it.
template <size_t N>
void Unterminated(wchar_t (&field)[N])
{
    for (size_t i = 0; i < N; ++i)
        field[i] = L'A';
}

// The result is already known when this runs, so the lines come out in the order of the requests,
// each after its own answer or time-out.
void Report(LPCWSTR name, int result) { wprintf(L"CASE %ls RESULT=%d\n", name, result); }

// Both links need their Init before the first request. The senders return -1 when a link lacks its
// block, mutex or events, so a link that did not come up shows as -1 in its cases.
struct Hostile {
    RCIPCMgr link;
    QRDIPCMgr qrd;
    CString folder = CProductInfo::GetInstallPath();
    CString sid = CUserContext().GetExplorerUserSid();

    // The spoil function runs last, under the link's mutex, so it can overwrite a field that was
    // first filled properly. Fields set by neither are zero, since SendRawRequest clears the block
    // from szText1 on.
    void Quarantine(LPCWSTR name, LPCWSTR key, LPCWSTR value, LPCWSTR data, LPCWSTR category, const CString& index,
                    const std::function<void(SERVICE_SHARED_BLOCK&)>& spoil = {})
    {
        Report(name, SendRawRequest(link, kServiceRequestQuarantine, [&](SERVICE_SHARED_BLOCK& r) {
                   Put(r.szText1, key);
                   Put(r.szText2, value);
                   Put(r.szText3, data);
                   Put(r.szCategoryName, category);
                   Put(r.szPath, index);
                   if (spoil)
                       spoil(r);
               }));
    }

    void Recover(LPCWSTR name, LPCWSTR key, LPCWSTR value, LPCWSTR data, int type, LPCWSTR backup)
    {
        Report(name, SendRawRequest(link, kServiceRequestRecover, [&](SERVICE_SHARED_BLOCK& r) {
                   Put(r.szText1, key);
                   Put(r.szText2, value);
                   Put(r.szText3, data);
                   Put(r.szPath, backup);
                   r.nValueType = type;
               }));
    }

    void Options(LPCWSTR name, int code, const std::function<void(SERVICE_SHARED_BLOCK&)>& fill)
    {
        Report(name, SendRawRequest(link, kServiceRequestOptions, [&](SERVICE_SHARED_BLOCK& r) {
                   r.nOptionCode = code;
                   fill(r);
               }));
    }

    void QRD(LPCWSTR name, const std::function<void(REGSET_SHARED_BLOCK&)>& fill)
    {
        Report(name, SendRawQRD(qrd, fill));
    }

    // The launch event brings no answer back, so 0 says only that the text was written and the
    // event set, not what the service made of it.
    void Launch(LPCWSTR name, const std::function<void(SERVICE_SHARED_BLOCK&)>& fill)
    {
        Report(name, SendRawLaunch(link, fill) ? 0 : -1);
    }
};

} // namespace

// Returns 0 whatever the answers are; the outcome is in the printed lines alone.
int wmain()
{
    Hostile h;
    h.link.Init();
    h.qrd.Init();
    const CString index = h.folder + L"NewBackupDB\\hostile index";
    const CString parentStep = h.folder + L"..\\..\\windows\\win.ini";

    h.Quarantine(L"quarantine-key-outside-roots", L"HKEY_CURRENT_USER\\Software\\VeltrixHostile", L"VtrHostileGone",
                 kGoneData, kStartup, index);
    h.Quarantine(L"quarantine-another-users-hive",
                 CString(L"HKEY_USERS\\") + kOtherSid + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                 L"VtrHostileGone", kGoneData, kStartup, index);
    // The entry is really there in the Run key, but the program it names is present, so what
    // counts here is whether the entry is still invalid.
    h.Quarantine(L"quarantine-still-valid", kRunKey, L"VtrHostileValid", L"C:\\windows\\system32\\notepad.exe",
                 kStartup, index);
    h.Quarantine(L"quarantine-parent-step", parentStep, L"-", L"-", L"Windows/MSDOS Shortcut", index);
    // The text itself has no parent step and names a file under the public folder. Only a look at
    // each folder on the way shows that VtrLink leads elsewhere.
    h.Quarantine(L"quarantine-link-on-path", L"C:\\users\\Public\\VtrLink\\victim.txt", L"-", L"-", L"Windows/MSDOS Shortcut", index);
    // The data is first filled with the right text and then overwritten to the last cell, so
    // reading it as a plain string would run on into the fields behind it.
    h.Quarantine(L"quarantine-unterminated-text", kRunKey, L"VtrHostileGone", kGoneData, kStartup, index,
                 [](SERVICE_SHARED_BLOCK& r) { Unterminated(r.szText3); });
    h.Quarantine(L"quarantine-index-outside", kRunKey, L"VtrHostileGone", kGoneData, kStartup,
                 L"C:\\windows\\hostile index");
    h.Quarantine(L"quarantine-unknown-category", kRunKey, L"VtrHostileGone", kGoneData, L"No Such Category", index);

    h.Recover(L"recover-not-recorded", kRunKey, L"VtrHostileForged", L"C:\\forged.exe", REG_SZ, L"-");
    h.Recover(L"recover-backup-outside", L"HKEY_CURRENT_USER\\Software\\VeltrixHostile", L"-", L"-", 0,
              L"C:\\windows\\win.ini");
    // One step more than in parentStep, because the backup path first goes down into Backup: two
    // steps would end beside the install folder, three end above that.
    h.Recover(L"recover-parent-step", parentStep, L"-", L"-", 0, h.folder + L"Backup\\..\\..\\..\\windows\\win.ini");

    h.Options(L"options-another-users-sid", 1, [&](SERVICE_SHARED_BLOCK& r) {
        Put(r.szText1, L"HK_CU[Run]VtrHostile C:\\windows\\system32\\notepad.exe");
        Put(r.szUserSid, kOtherSid);
    });
    // The text names a value that was really planted, which leaves the SID as the only hostile
    // field.
    h.Options(L"options-unterminated-sid", 2, [&](SERVICE_SHARED_BLOCK& r) {
        Put(r.szText1, L"HK_CU[Run]VtrHostileValid");
        Unterminated(r.szUserSid);
    });
    h.Options(L"options-unterminated-path", 3, [&](SERVICE_SHARED_BLOCK& r) {
        Put(r.szUserSid, h.sid);
        Unterminated(r.szPath);
    });
    h.Options(L"options-backup-folder-outside", 11, [&](SERVICE_SHARED_BLOCK& r) {
        Put(r.szPath, L"C:\\windows\\system32");
    });
    // Code 7 carries the restore point's sequence number in the SID field. "1 2" begins like a
    // number, so a conversion that stops at the blank would take it as 1; the next case sends a
    // well-formed number instead.
    h.Options(L"options-restore-point-not-a-number", 7, [&](SERVICE_SHARED_BLOCK& r) {
        Put(r.szUserSid, L"1 2");
    });
    h.Options(L"options-foreign-restore-point", 7, [&](SERVICE_SHARED_BLOCK& r) { Put(r.szUserSid, L"4711"); });
    // Nothing but the code is filled, so all the texts are empty.
    h.Options(L"options-wrong-code", 12, [](SERVICE_SHARED_BLOCK&) {});

    // A predefined root key is a constant and not a handle of this process, so its value still has
    // a meaning for the service on the other side of the link.
    const UINT64 currentUser = static_cast<UINT64>(reinterpret_cast<UINT_PTR>(HKEY_CURRENT_USER));
    const UINT64 localMachine = static_cast<UINT64>(reinterpret_cast<UINT_PTR>(HKEY_LOCAL_MACHINE));
    // Command 3 sets a DWORD value. The three cases from here on vary one thing each: the root,
    // then the key, then a key that begins properly and leaves by a parent step.
    h.QRD(L"qrd-dword-other-root", [&](REGSET_SHARED_BLOCK& r) {
        Put(r.szKeyPath, L"SOFTWARE\\Veltrix");
        Put(r.szValueName, L"VtrHostile");
        r.ullRootKey = localMachine;
        r.nCommand = 3;
    });
    h.QRD(L"qrd-dword-other-key", [&](REGSET_SHARED_BLOCK& r) {
        Put(r.szKeyPath, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System");
        Put(r.szValueName, L"VtrHostile");
        r.ullRootKey = currentUser;
        r.nCommand = 3;
    });
    h.QRD(L"qrd-dword-parent-step", [&](REGSET_SHARED_BLOCK& r) {
        Put(r.szKeyPath, L"SOFTWARE\\Veltrix\\..\\Microsoft");
        Put(r.szValueName, L"VtrHostile");
        r.ullRootKey = currentUser;
        r.nCommand = 3;
    });
    h.QRD(L"qrd-dword-unterminated", [&](REGSET_SHARED_BLOCK& r) {
        Unterminated(r.szKeyPath);
        Put(r.szValueName, L"VtrHostile");
        r.ullRootKey = currentUser;
        r.nCommand = 3;
    });
    // Command 2 deletes the file named in szFilePath. This path is plainly outside the install
    // folder, while the next case begins inside it and climbs out.
    h.QRD(L"qrd-delete-outside", [&](REGSET_SHARED_BLOCK& r) {
        Put(r.szFilePath, L"C:\\windows\\win.ini");
        r.nCommand = 2;
    });
    h.QRD(L"qrd-delete-parent-step", [&](REGSET_SHARED_BLOCK& r) {
        Put(r.szFilePath, parentStep);
        r.nCommand = 2;
    });
    h.QRD(L"qrd-unknown-command", [&](REGSET_SHARED_BLOCK& r) { r.nCommand = 9; });

    h.Launch(L"launch-another-program", [&](SERVICE_SHARED_BLOCK& r) {
        Put(r.szLaunchCommandLine, L"C:\\windows\\system32\\notepad.exe");
    });
    h.Launch(L"launch-unterminated", [&](SERVICE_SHARED_BLOCK& r) { Unterminated(r.szLaunchCommandLine); });
    // The launch thread answers nothing: give it the time to log its refusals.
    Sleep(3000);
    return 0;
}
