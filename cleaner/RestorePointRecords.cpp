/*
 * Keeps restore points in one section of an INI file, with the description as key and the sequence
 * number as value. A removed point keeps its line under a marker value, which ListPresent leaves
 * out.
 */
#include "cleaner/RestorePointRecords.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <vector>

CRestorePointRecords::CRestorePointRecords() : m_path(CCPUInfo().GetInstallPath() + kFileName) {}

CArray<RestorePointRecord> CRestorePointRecords::ListPresent() const
{
    CArray<RestorePointRecord> records;
    std::vector<wchar_t> buffer(32 * 1024);
    for (;;) {
        const DWORD length = ::GetPrivateProfileSectionW(kSection, buffer.data(), (DWORD)buffer.size(), m_path);
        // A buffer that is too small returns its size less 2, so 32766 of 32768 means cut off and
        // the read is repeated with double the room.
        if (length + 2 < buffer.size())
            break;
        buffer.resize(buffer.size() * 2);
    }
    // The lines end with a null each, and an empty one closes the block.
    for (const wchar_t* line = buffer.data(); *line; line += wcslen(line) + 1) {
        const CString text(line);
        const int equals = text.Find(L'=');
        if (equals <= 0)
            continue;
        RestorePointRecord record{text.Left(equals), text.Mid(equals + 1)};
        if (record.sequence != kRemovedValue)
            records.Add(record);
    }
    return records;
}

bool CRestorePointRecords::IsTaken(const CString& description) const
{
    // A missing or non-numeric value reads as 0, so the name is free.
    const int number = (int)::GetPrivateProfileIntW(kSection, description, 0, m_path);
    return number != 0 && number != -1;
}

bool CRestorePointRecords::Write(const CString& description, const CString& sequence) const
{
    return ::WritePrivateProfileStringW(kSection, description, sequence, m_path) != FALSE;
}

// In an INI file "=" ends the key, ";" starts a comment and "[" a section, so such a description
// could not be read back.
CString CRestorePointRecords::RefusalFor(const CString& description)
{
    if (description.Find(L'=') >= 0)
        return L"\n\n\nA restore point description cannot hold \"=\".";
    if (!description.IsEmpty() && (description[0] == L';' || description[0] == L'['))
        return L"\n\n\nA restore point description cannot start with \";\" or \"[\".";
    return CString();
}
