// The fields of a registry cleaner record (suite::RCPipeRecord) that the
// library reads, taken within their widths: the record comes from another
// process, and a text without its terminating zero inside its field makes the
// whole record refused.
#pragma once
#include "classlib/String.h"
#include <windows.h>

namespace hivecomb {

struct RequestFields {
    BYTE childFlag = 0;
    BYTE adminFlag = 0;
    int valueType = 0;
    CString key, value, data, nameOrBackup;
};

// False when a text field has no terminator inside its width.
bool ReadRequestFields(const void* record, RequestFields& fields);

} // namespace hivecomb
