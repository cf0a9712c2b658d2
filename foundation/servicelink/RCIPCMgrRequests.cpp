// RCIPCMgr: the request operations, each the fields of one kind of request.
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <cwchar>
#include <initializer_list>

namespace {

// The texts of a quarantine or recover request carry at most this many characters.
const size_t kEntryTextLimit = 500;

// Borrows the text without copying it, so the string behind it must outlive the check.
struct TextField {
    LPCWSTR text;
    size_t limit;   // characters, without the NUL
};

// Lets callers pass null for a text they do not have: it measures as 0 characters and is sent as
// an empty field.
LPCWSTR OrEmpty(LPCWSTR text) { return text ? text : L""; }

// True when every text fits its limit; otherwise the first that does not is
// logged and nothing may be sent.
bool TextsFit(LPCWSTR operation, std::initializer_list<TextField> fields)
{
    for (const TextField& field : fields) {
        size_t length = wcslen(OrEmpty(field.text));
        if (length > field.limit) {
            CString line;
            line.Format(L"%s: a text of %u characters refused, at most %u fit", operation,
                        static_cast<unsigned>(length), static_cast<unsigned>(field.limit));
            AddLogEntry(line);
            return false;
        }
    }
    return true;
}

// Copies a text that TextsFit has passed into its field.
template <size_t N>
void Put(wchar_t (&field)[N], LPCWSTR text)
{
    // wcsncpy writes no NUL when the text fills all N - 1 characters, so the last element is set
    // separately.
    wcsncpy(field, OrEmpty(text), N - 1);
    field[N - 1] = L'\0';
}

// Reads a field the other process wrote, so the length is capped at N and a field without a NUL is
// not read past its end.
template <size_t N>
CString Take(const wchar_t (&field)[N])
{
    return CString(field, static_cast<int>(wcsnlen(field, N)));
}

// The characters a text field of the record holds besides its NUL.
constexpr size_t Room(size_t fieldBytes) { return fieldBytes / sizeof(wchar_t) - 1; }
// The limits follow the record's declaration. A field of 260 characters takes 520 bytes, and 520 /
// 2 - 1 leaves room for 259.
const size_t kCategoryRoom = Room(sizeof(SERVICE_SHARED_BLOCK::szCategoryName));
const size_t kText1Room = Room(sizeof(SERVICE_SHARED_BLOCK::szText1));
const size_t kPathRoom = Room(sizeof(SERVICE_SHARED_BLOCK::szPath));
const size_t kSidRoom = Room(sizeof(SERVICE_SHARED_BLOCK::szUserSid));
const size_t kDescriptionRoom = Room(sizeof(SERVICE_SHARED_BLOCK::szRestorePointDescription));

// Backups, restore points and their restoring take minutes.
bool IsLongOption(int code) { return code == 6 || (code >= 9 && code <= 11); }

} // namespace

BYTE RCIPCMgr::ProcessUsingService(LPCWSTR key, LPCWSTR valueName, LPCWSTR data, LPCWSTR categoryName, BYTE flag,
                                   LPCWSTR backupIndexPath)
{
    const LPCWSTR operation = L"RCIPCMgr::ProcessUsingService";
    return Guarded({operation}, BYTE(0), [&]() -> BYTE {
        // Exchange resets this too, but a text refused below returns before reaching it, and
        // LastRequestAnswered would then still speak of the previous request.
        m_bLastRequestAnswered = false;
        if (!TextsFit(operation, {{key, kEntryTextLimit},
                                  {valueName, kEntryTextLimit},
                                  {data, kEntryTextLimit},
                                  {categoryName, kCategoryRoom},
                                  {backupIndexPath, kPathRoom}}))
            return 0;
        // A window that is unset or already destroyed is sent as 0; this is logged but does not
        // stop the quarantine.
        HWND window = m_hMainWnd && IsWindow(m_hMainWnd) ? m_hMainWnd : nullptr;
        if (!window)
            AddLogEntry(L"handle hMainWnd is null in ProcessUsingService");
        // The lambda captures by reference, which works because Exchange calls it before
        // returning, while the arguments are still alive. It runs with the mutex held and on a
        // cleared record, so fields not set here stay zero.
        return Exchange({operation, kServiceRequestQuarantine, false, [&](SERVICE_SHARED_BLOCK& block) {
                             Put(block.szText1, key);
                             Put(block.szText2, valueName);
                             Put(block.szText3, data);
                             Put(block.szCategoryName, categoryName);
                             block.byQuarantineFlag = flag;
                             Put(block.szPath, backupIndexPath);
                             block.ullMainWindow = reinterpret_cast<UINT64>(window);
                         }});
    });
}

// The code decides which field carries the text: szText1 for a startup entry, szPath for an export
// file or a backup folder. The limit checked before sending has to be that of the same field, so a
// new code needs a branch in both places.
BYTE RCIPCMgr::ProcessUsingService(LPCWSTR text, int code)
{
    const LPCWSTR operation = L"RCIPCMgr::ProcessUsingService";
    return Guarded({operation}, BYTE(0), [&]() -> BYTE {
        m_bLastRequestAnswered = false;
        bool startupEntry = code == 1 || code == 2;
        bool exportFile = code == 3;
        bool backupFolder = code >= 9 && code <= 11;
        CString sid;
        // The SID is fetched before the exchange, so the mutex is not held during the lookup, and
        // only for the codes that send it.
        if (startupEntry || exportFile)
            sid = m_objUserContext.GetExplorerUserSid();
        if (startupEntry && !TextsFit(operation, {{text, kText1Room}, {sid, kSidRoom}}))
            return 0;
        if (exportFile && !TextsFit(operation, {{text, kPathRoom}, {sid, kSidRoom}}))
            return 0;
        if (backupFolder && !TextsFit(operation, {{text, kPathRoom}}))
            return 0;
        // Such a code still goes out, with nOptionCode as the only field set, so the refusal or
        // handling is left to the service.
        if (!startupEntry && !exportFile && !backupFolder)
            AddLogEntry(L"Wrong entry caught in Switch Case of RCIPCMgr::ProcessUsingService()");
        // The code also picks the time-out: 9 to 11 wait up to dwLongMs, while 1 to 3 wait up to
        // dwShortMs.
        return Exchange({operation, kServiceRequestOptions, IsLongOption(code), [&](SERVICE_SHARED_BLOCK& block) {
                             if (startupEntry || exportFile)
                                 Put(block.szUserSid, sid);
                             if (startupEntry)
                                 Put(block.szText1, text);
                             if (exportFile || backupFolder)
                                 Put(block.szPath, text);
                             block.nOptionCode = code;
                         }});
    });
}

// No text has to be checked, so the request goes straight to Exchange; without a read function,
// the result byte is all the caller gets back.
BYTE RCIPCMgr::CommandUsingService(int code)
{
    const LPCWSTR operation = L"RCIPCMgr::CommandUsingService";
    return Guarded({operation}, BYTE(0), [&] {
        m_bLastRequestAnswered = false;
        return Exchange({operation, kServiceRequestOptions, IsLongOption(code),
                         [&](SERVICE_SHARED_BLOCK& block) { block.nOptionCode = code; }});
    });
}

// Both modes use the long time-out, an analysis as well as a defragmentation. Null may be passed
// for an output the caller does not need.
BYTE RCIPCMgr::DefragUsingService(UINT64* sizeBefore, UINT64* sizeAfter, UINT64* percentSaved, BYTE mode)
{
    const LPCWSTR operation = L"RCIPCMgr::DefragUsingService";
    return Guarded({operation}, BYTE(0), [&] {
        m_bLastRequestAnswered = false;
        return Exchange({operation, kServiceRequestDefragment, true,
                         [&](SERVICE_SHARED_BLOCK& block) { block.byDefragMode = mode; },
                         [&](const SERVICE_SHARED_BLOCK& block) {
                             // Exchange calls this for any answer, a zero result included;
                             // returning here leaves the caller's variables as they were.
                             if (!block.byResult)
                                 return;
                             for (auto [out, value] : {std::pair{sizeBefore, block.ullSizeBefore},
                                                       std::pair{sizeAfter, block.ullSizeAfter},
                                                       std::pair{percentSaved, block.ullPercentSaved}})
                                 if (out)
                                     *out = value;
                         }});
    });
}

// Shares the three text fields and the 500-character limit with a quarantine request, but carries
// a value type and has its own event. It uses the short time-out.
BYTE RCIPCMgr::RecoverUsingService(LPCWSTR key, LPCWSTR valueName, LPCWSTR data, int valueType, LPCWSTR backupFile)
{
    const LPCWSTR operation = L"RCIPCMgr::RecoverUsingService";
    return Guarded({operation}, BYTE(0), [&]() -> BYTE {
        m_bLastRequestAnswered = false;
        if (!TextsFit(operation, {{key, kEntryTextLimit},
                                  {valueName, kEntryTextLimit},
                                  {data, kEntryTextLimit},
                                  {backupFile, kPathRoom}}))
            return 0;
        // The kind selects the recover event, so szPath here means the backup file, where a
        // quarantine request puts the index path.
        return Exchange({operation, kServiceRequestRecover, false, [&](SERVICE_SHARED_BLOCK& block) {
                             Put(block.szText1, key);
                             Put(block.szText2, valueName);
                             Put(block.szText3, data);
                             block.nValueType = valueType;
                             Put(block.szPath, backupFile);
                         }});
    });
}

// When the description is refused or no answer comes, sequence and result keep what the caller had
// in them, so LastRequestAnswered should be consulted before they are used.
BYTE RCIPCMgr::RestorePointUsingService(LPCWSTR description, CString& sequence, int& result)
{
    const LPCWSTR operation = L"RCIPCMgr::RestorePointUsingService";
    return Guarded({operation}, BYTE(0), [&]() -> BYTE {
        m_bLastRequestAnswered = false;
        if (!TextsFit(operation, {{description, kDescriptionRoom}}))
            return 0;
        // Code 6 counts as long work, so both the wait for the mutex and the wait for the answer
        // may last up to dwLongMs.
        return Exchange({operation, kServiceRequestOptions, IsLongOption(6),
                         [&](SERVICE_SHARED_BLOCK& block) {
                             Put(block.szRestorePointDescription, description);
                             block.nOptionCode = 6;
                         },
                         [&](const SERVICE_SHARED_BLOCK& block) {
                             // Both outputs are copied while Exchange still holds the mutex, so
                             // another request cannot overwrite them midway.
                             result = block.nRestorePointResult;
                             sequence = Take(block.szRestorePointSequence);
                         }});
    });
}
