#include "cleaner/FoundEntries.h"
#include <cwchar>
#include <new>

FOUND_ENTRY* g_pFoundEntries = nullptr;
IGNORED_ENTRY* g_pIgnoredEntries = nullptr;

namespace {

template <size_t N>
void CopyCut(wchar_t (&field)[N], const CString& text)
{
    wcsncpy(field, text.GetString(), N - 1);
    field[N - 1] = L'\0';
}

template <class Record>
bool Append(Record*& head, const ReportedEntryTexts& entry)
{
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
    Record** tail = &head;
    while (*tail)
        tail = &(*tail)->pNext;
    *tail = record;
    return true;
}

template <class Record>
void FreeAll(Record*& head)
{
    while (head) {
        Record* next = head->pNext;
        delete head;
        head = next;
    }
}

} // namespace

bool AppendFoundEntry(const ReportedEntryTexts& entry) { return Append(g_pFoundEntries, entry); }
bool AppendIgnoredEntry(const ReportedEntryTexts& entry) { return Append(g_pIgnoredEntries, entry); }

void FreeFoundHead()
{
    if (!g_pFoundEntries)
        return;
    FOUND_ENTRY* next = g_pFoundEntries->pNext;
    delete g_pFoundEntries;
    g_pFoundEntries = next;
}

void FreeFoundEntries() { FreeAll(g_pFoundEntries); }
void FreeIgnoredEntries() { FreeAll(g_pIgnoredEntries); }
