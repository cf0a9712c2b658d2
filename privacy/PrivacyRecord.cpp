/*
 * Holds the records in a list reached through one global head, which owns them until
 * FreePrivacyRecords runs. Adding walks to the tail, so its cost grows with the list. No lock is
 * taken, so callers must keep these calls from overlapping.
 */
#include "privacy/PrivacyRecord.h"
#include "foundation/logs/Guard.h"
#include <cstring>
#include <new>

PRIVACY_RECORD* g_pPrivacyRecordHead = nullptr;

void FillPrivacyRecord(PRIVACY_RECORD& record, const CString& text, int type)
{
    // The zeros supply both the text's terminator and the null link that ends the list.
    std::memset(&record, 0, sizeof(PRIVACY_RECORD));
    // A text of 6000 characters is cut to 5020, leaving the last four units zero.
    const int length = text.GetLength() < kPrivacyRecordTextMax ? text.GetLength() : kPrivacyRecordTextMax;
    std::memcpy(record.text, (LPCWSTR)text, length * sizeof(wchar_t));
    record.type = type;
}

void AddPrivacyRecord(CString text, int type)
{
    Guarded({L"EventHandler's AddPrivacyRecord()"}, [&] {
        // Raw memory, unset until FillPrivacyRecord runs; it pairs with the plain operator delete
        // in FreePrivacyRecords.
        auto* record = static_cast<PRIVACY_RECORD*>(::operator new(sizeof(PRIVACY_RECORD), std::nothrow));
        if (!record)
            return;
        FillPrivacyRecord(*record, text, type);
        if (!g_pPrivacyRecordHead) {
            g_pPrivacyRecordHead = record;
            return;
        }
        PRIVACY_RECORD* last = g_pPrivacyRecordHead;
        while (last->next)
            last = last->next;
        last->next = record;
    });
}

void FreePrivacyRecords()
{
    while (g_pPrivacyRecordHead) {
        // Read before the record is freed, since the link lies inside it.
        PRIVACY_RECORD* next = g_pPrivacyRecordHead->next;
        ::operator delete(g_pPrivacyRecordHead);
        g_pPrivacyRecordHead = next;
    }
}

int CountPrivacyRecords()
{
    int count = 0;
    for (const PRIVACY_RECORD* record = g_pPrivacyRecordHead; record; record = record->next)
        ++count;
    return count;
}

LPCWSTR PrivacyRecordTypeName(int type)
{
    switch (type) {
    case kPrivacyOption: return L"OPTION";
    case kPrivacySubOption:
    case kPrivacyDetail: return L"SUBOPTION";
    case kPrivacyFileName: return L"FILENAME";
    default: return L"";
    }
}
