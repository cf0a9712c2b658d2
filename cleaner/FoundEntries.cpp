/*
 * Keeps two separate singly linked lists, each with a head that other code can read and a tail
 * known only here. Append and FreeAll are templates that serve both record types. Nothing here
 * locks, so callers must not work on one list from two threads at once.
 */
#include "cleaner/FoundEntries.h"
#include <cwchar>
#include <new>

FOUND_ENTRY* g_pFoundEntries = nullptr;
IGNORED_ENTRY* g_pIgnoredEntries = nullptr;

namespace {

// The last record of each list, so that an append does not walk the list:
// null whenever the list is empty. Only this file changes the lists.
FOUND_ENTRY* g_foundTail = nullptr;
IGNORED_ENTRY* g_ignoredTail = nullptr;

template <size_t N>
void CopyCut(wchar_t (&field)[N], const CString& text)
{
    // wcsncpy adds no terminator when the text fills the field, so the last place is set by hand:
    // a key of 600 characters keeps 511 in a field of 512.
    wcsncpy(field, text.GetString(), N - 1);
    field[N - 1] = L'\0';
}

template <class Record>
bool Append(Record*& head, Record*& tail, const ReportedEntryTexts& entry)
{
    // The parentheses zero the record, so pNext starts out null and marks the end of the list.
    Record* record = new (std::nothrow) Record();
    if (!record)
        return false;
    CopyCut(record->szCategoryName, entry.categoryName);
    CopyCut(record->szKey, entry.key);
    CopyCut(record->szValue, entry.value);
    CopyCut(record->szData, entry.data);
    record->nChildFlag = entry.childFlag;
    record->nSecondFlag = entry.secondFlag;
    record->nCategoryId = entry.categoryId;
    record->nKind = entry.kind;
    if (!head)
        tail = nullptr;
    (tail ? tail->pNext : head) = record;
    tail = record;
    return true;
}

template <class Record>
void FreeAll(Record*& head, Record*& tail)
{
    while (head) {
        // Read before the delete, which takes pNext with it.
        Record* next = head->pNext;
        delete head;
        head = next;
    }
    tail = nullptr;
}

} // namespace

bool AppendFoundEntry(const ReportedEntryTexts& entry) { return Append(g_pFoundEntries, g_foundTail, entry); }
bool AppendIgnoredEntry(const ReportedEntryTexts& entry) { return Append(g_pIgnoredEntries, g_ignoredTail, entry); }

void FreeFoundHead()
{
    if (!g_pFoundEntries)
        return;
    FOUND_ENTRY* next = g_pFoundEntries->pNext;
    // When the head is the single record, the tail would otherwise point to freed memory.
    if (g_foundTail == g_pFoundEntries)
        g_foundTail = nullptr;
    delete g_pFoundEntries;
    g_pFoundEntries = next;
}

void FreeFoundEntries() { FreeAll(g_pFoundEntries, g_foundTail); }
void FreeIgnoredEntries() { FreeAll(g_pIgnoredEntries, g_ignoredTail); }
