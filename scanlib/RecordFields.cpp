#include "scanlib/RecordFields.h"
#include "suite/foundation/PipeRecords.h"
#include <cstring>
#include <cwchar>

namespace hivecomb {

bool ReadFieldText(const wchar_t* field, size_t units, CString& text)
{
    const size_t length = wcsnlen(field, units);
    if (length == units)
        return false;
    text = CString(field, static_cast<int>(length));
    return true;
}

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
    return ReadFieldText(rc.key, std::size(rc.key), fields.key) &&
           ReadFieldText(rc.valueName, std::size(rc.valueName), fields.value) &&
           ReadFieldText(rc.data, std::size(rc.data), fields.data) &&
           ReadFieldText(rc.categoryOrBackup, std::size(rc.categoryOrBackup), fields.nameOrBackup);
}

} // namespace hivecomb
