#include "scanlib/RecoverChecks.h"
#include "foundation/backups/RecoverDatabase.h"
#include <windows.h>
#include <vector>

namespace hivecomb {

bool IsRecoverListRecord(const CString& key, const CString& value, const CString& data, int valueType,
                         const CString& backupFile)
{
    std::vector<CRecoverRecord> records;
    if (!CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records))
        return false;
    for (const CRecoverRecord& record : records)
        if (record.key == key && record.value == value && record.data == data && record.valueType == valueType &&
            record.backupFile == backupFile)
            return CRecoverDatabase::IsRecoverable(record);
    return false;
}

} // namespace hivecomb
