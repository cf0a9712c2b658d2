#include "scanlib/RecordFields.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/RecordText.h"
#include <cstring>
#include <cwchar>

namespace hivecomb {

using suite::ReadRecordText;

bool ReadRequestFields(const void* record, RequestFields& fields)
{
    if (!record)
        return false;
    // A copy, so that the fields are read once whatever the sender does to its buffer.
    suite::RCPipeRecord rc;
    std::memcpy(&rc, record, sizeof rc);
    fields.childFlag = rc.firstFlag;
    fields.adminFlag = rc.secondFlag;
    fields.valueType = rc.valueType;
    return ReadRecordText(rc.key, std::size(rc.key), fields.key) &&
           ReadRecordText(rc.valueName, std::size(rc.valueName), fields.value) &&
           ReadRecordText(rc.data, std::size(rc.data), fields.data) &&
           ReadRecordText(rc.categoryOrBackup, std::size(rc.categoryOrBackup), fields.nameOrBackup);
}

} // namespace hivecomb
