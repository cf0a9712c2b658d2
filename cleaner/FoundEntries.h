// The program-wide lists of the registry scan: the found entries of the last
// scan and the ignored entries of the last ignore-list load. Plain records in
// singly linked lists, appended at the tail, so each list keeps the order in
// which the engine reported its entries. The scan wrapper appends; the clean
// takes records off the head; the main window and the ignore-list page free
// the whole lists before they fill them again.
#pragma once
#include "classlib/String.h"

struct FOUND_ENTRY {
    wchar_t szCategoryName[512];
    wchar_t szKey[512];
    wchar_t szValue[512];
    wchar_t szData[512];
    INT32 nChildFlag;       // 1: covered by the removal of another entry, never removed by itself
    INT32 nSecondFlag;      // handed back unchanged to quarantine and ignore calls
    INT32 nCategoryId;
    INT32 nKind;
    FOUND_ENTRY* pNext;
};
static_assert(sizeof(FOUND_ENTRY) == 4120);

struct IGNORED_ENTRY {
    wchar_t szCategoryName[260];
    wchar_t szKey[260];
    wchar_t szValue[260];
    wchar_t szData[260];
    INT32 nChildFlag;
    INT32 nSecondFlag;      // the administrator mark
    INT32 nCategoryId;
    INT32 nKind;
    IGNORED_ENTRY* pNext;
};
static_assert(sizeof(IGNORED_ENTRY) == 2104);

extern FOUND_ENTRY* g_pFoundEntries;
extern IGNORED_ENTRY* g_pIgnoredEntries;

// What a found or ignored entry carries, as the engine reports it.
struct ReportedEntryTexts {
    const CString& key;
    const CString& value;
    const CString& data;
    const CString& categoryName;
    int childFlag;
    int secondFlag;
    int categoryId;
    int kind;
};

// Append a zero-filled record made from the texts (each cut to its field) at
// the tail; false when it could not be allocated.
bool AppendFoundEntry(const ReportedEntryTexts& entry);
bool AppendIgnoredEntry(const ReportedEntryTexts& entry);

// Frees the head record and makes the next one the head.
void FreeFoundHead();
// Free every record; the list is empty afterwards.
void FreeFoundEntries();
void FreeIgnoredEntries();
