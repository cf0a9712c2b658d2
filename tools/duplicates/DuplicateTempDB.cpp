/*
 * Turns duplicate records into fixed-width bytes and back, and stores them in one file through the
 * helpers of FixedRecordFile. The object holds only the path, so every query reads the whole file
 * afresh and sees what earlier appends wrote. Encode and Decode share the offsets and widths and
 * must change together.
 */
#include "tools/duplicates/DuplicateTempDB.h"
#include "tools/duplicates/FixedRecordFile.h"

using namespace duplicatefiles;

CDuplicateTempDB::CDuplicateTempDB(const CString& programFolder) : m_path(programFolder + L"DuplicateTempDB") {}

std::vector<BYTE> CDuplicateTempDB::Encode(const DUPLICATE_FILE_RECORD& record)
{
    std::vector<BYTE> bytes(kRecordSize);
    // A width of 520 bytes holds 259 characters and the terminator; one of 100 bytes holds 49.
    PutField(bytes, kNameOffset, 520, record.fileName);
    PutField(bytes, kPathOffset, 520, record.filePath);
    PutField(bytes, kDateOffset, 100, record.creationDate);
    PutField(bytes, kSizeOffset, 100, record.fileSize);
    PutField(bytes, kMD5Offset, 100, record.md5);
    return bytes;
}

DUPLICATE_FILE_RECORD CDuplicateTempDB::Decode(const BYTE* record)
{
    // The values fill the struct by position, so their order must match its declaration. The
    // caller must supply all 1340 bytes.
    return {TakeField(record, kNameOffset, 520), TakeField(record, kPathOffset, 520),
            TakeField(record, kDateOffset, 100), TakeField(record, kSizeOffset, 100),
            TakeField(record, kMD5Offset, 100)};
}

bool CDuplicateTempDB::Append(const DUPLICATE_FILE_RECORD& record) const
{
    return AppendRecord(m_path, Encode(record));
}

std::vector<DUPLICATE_FILE_RECORD> CDuplicateTempDB::ReadAll() const
{
    std::vector<DUPLICATE_FILE_RECORD> records;
    for (const auto& bytes : ReadRecords(m_path, kRecordSize))
        records.push_back(Decode(bytes.data()));
    return records;
}

bool CDuplicateTempDB::IsInDuplicateTempDB(const CString& path) const
{
    return !FindByPath(path).empty();
}

std::vector<DUPLICATE_FILE_RECORD> CDuplicateTempDB::FindByPath(const CString& path) const
{
    std::vector<DUPLICATE_FILE_RECORD> found;
    for (auto& record : ReadAll())
        if (record.filePath == path)
            found.push_back(std::move(record));
    return found;
}

bool CDuplicateTempDB::DeleteDuplicateTempDB() const
{
    return DeleteStoredFile(m_path);
}
