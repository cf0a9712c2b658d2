/*
 * Keeps a list of folder paths as records that are a single text field each. Adding appends
 * without looking for an equal entry, while recovering reads the whole list, filters it and
 * replaces the file.
 */
#include "tools/duplicates/ExcludeDB.h"
#include "tools/duplicates/FixedRecordFile.h"
#include "foundation/files/FileReplace.h"
#include <algorithm>

using namespace duplicatefiles;

CExcludeDB::CExcludeDB(const CString& programFolder) : m_path(programFolder + L"ExcludeDB") {}

bool CExcludeDB::CreateExcludeDB(const CString& folder) const
{
    std::vector<BYTE> record(kRecordSize);
    PutField(record, 0, kRecordSize, folder);
    return AppendRecord(m_path, record);
}

std::vector<CString> CExcludeDB::ReadAll() const
{
    std::vector<CString> entries;
    for (const auto& record : ReadRecords(m_path, kRecordSize))
        entries.push_back(TakeField(record.data(), 0, kRecordSize));
    return entries;
}

bool CExcludeDB::RecoverEntries(const std::vector<CString>& chosen) const
{
    std::vector<BYTE> kept;
    for (const auto& entry : ReadAll()) {
        // Every entry is tested by itself, so a folder stored twice loses both records when it is
        // chosen once.
        if (std::find(chosen.begin(), chosen.end(), entry) != chosen.end())
            continue;
        std::vector<BYTE> record(kRecordSize);
        PutField(record, 0, kRecordSize, entry);
        // Kept records are joined without separators, as the file format needs: three of them make
        // 1560 bytes.
        kept.insert(kept.end(), record.begin(), record.end());
    }
    // Rewritten in one step: a failure part way keeps every entry.
    return kept.empty() ? Delete() : ReplaceFileContents(m_path, kept.data(), kept.size());
}

bool CExcludeDB::Delete() const
{
    return DeleteStoredFile(m_path);
}
