/*
 * Keeps a report file for each clean and remembers the current one in the registry. Creating a
 * name stores the path there; each append looks that path up again, so a name must have been
 * created first, and creating another redirects later appends. Records pass through the encoder
 * and decoder of CDuplicateTempDB and are only cut or widened here.
 */
#include "tools/duplicates/DuplicateReportFile.h"
#include "tools/duplicates/FixedRecordFile.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"

using namespace duplicatefiles;

namespace {
constexpr LPCWSTR kReportValue = L"Dublicate_Fname";
}

CString CDuplicateReportFile::CreateDuplicateReportName(const CString& programFolder, LPCWSTR folderName,
                                                        const CTime& when)
{
    return Guarded({L"CVantorelDlg::CreateDuplicateReportName"}, CString(), [&] {
        CString folder = programFolder + folderName;
        const DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            CreateDirectoryW(folder, nullptr);
        CString path;
        path.Format(L"%s\\%02d-%02d-%d_%s", folder.GetString(), when.GetDay(), when.GetMonth(), when.GetYear(),
                    when.Format(L"%H-%M-%S").GetString());
        CRegistry registry;
        registry.Set(kHomeSettingsKey, kReportValue, path.GetString(), HKEY_LOCAL_MACHINE, FALSE);
        return path;
    });
}

CString CDuplicateReportFile::CurrentReportPath()
{
    CRegistry registry;
    CString path;
    if (registry.KeyExists(kHomeSettingsKey, HKEY_LOCAL_MACHINE))
        registry.Get(kHomeSettingsKey, kReportValue, path, HKEY_LOCAL_MACHINE);
    return path;
}

bool CDuplicateReportFile::AppendDuplicateReportRecord(const DUPLICATE_FILE_RECORD& record)
{
    const CString path = CurrentReportPath();
    if (path.IsEmpty())
        return false;
    std::vector<BYTE> bytes = CDuplicateTempDB::Encode(record);
    // Encode gives 1340 bytes; cutting to 1240 drops exactly the md5 field, which starts at offset
    // 1240.
    bytes.resize(kRecordSize);
    return AppendRecord(path, bytes);
}

std::vector<DUPLICATE_FILE_RECORD> CDuplicateReportFile::ReadReport(const CString& path)
{
    std::vector<DUPLICATE_FILE_RECORD> records;
    for (auto& bytes : ReadRecords(path, kRecordSize)) {
        // Widened from 1240 to 1340 bytes with zeros, because Decode also reads the md5 field at
        // 1240 to 1339; the zeros make it come back empty.
        bytes.resize(CDuplicateTempDB::kRecordSize);
        records.push_back(CDuplicateTempDB::Decode(bytes.data()));
    }
    return records;
}
