// The privacy records: what a privacy run found, one record per option
// heading, sub-option heading, file name or detail line, in the order the run
// reported them. One program-wide singly linked list, appended at its tail;
// the main window empties it when a scan starts and when it closes.
#pragma once
#include "classlib/Afx.h"
#include <cstddef>

// The kinds of record (the TYPE column of the details window and reports).
enum PrivacyRecordType : int {
    kPrivacyOption = 0,
    kPrivacySubOption = 1,
    kPrivacyFileName = 2,
    kPrivacyDetail = 3,
};

inline constexpr int kPrivacyRecordTextUnits = 5024;    // 10048 bytes of UTF-16
inline constexpr int kPrivacyRecordTextMax = 5020;      // characters kept before the terminator

// One record; the same 10064 bytes in memory and in the run report file
// (where the link is always zero).
struct PRIVACY_RECORD {
    wchar_t text[kPrivacyRecordTextUnits];
    int type;
    int padding;
    PRIVACY_RECORD* next;
};
static_assert(sizeof(PRIVACY_RECORD) == 10064);
static_assert(offsetof(PRIVACY_RECORD, type) == 10048);
static_assert(offsetof(PRIVACY_RECORD, next) == 10056);

// The list's head; null when empty.
extern PRIVACY_RECORD* g_pPrivacyRecordHead;

// Zero-fills record and puts the first 5020 characters of text and type in it.
void FillPrivacyRecord(PRIVACY_RECORD& record, const CString& text, int type);
// Appends a record with the first 5020 characters of text; a record that
// cannot be had is dropped (and logged).
void AddPrivacyRecord(CString text, int type);
// Frees every record; the head becomes null.
void FreePrivacyRecords();
// The number of records in the list.
int CountPrivacyRecords();
// The text shown in the TYPE column for a record type ("OPTION", "SUBOPTION",
// "FILENAME"); empty for a type that shows nothing.
LPCWSTR PrivacyRecordTypeName(int type);
