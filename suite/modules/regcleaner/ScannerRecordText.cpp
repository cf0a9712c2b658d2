/*
 * Turns a record's four fixed-width text fields into strings, all or none, stopping at the first
 * that fails.
 */
#include "suite/modules/regcleaner/ScannerRecordText.h"
#include "suite/foundation/RecordText.h"

namespace suite::regcleaner {

bool ReadEntryTexts(const RCPipeRecord& record, EntryTexts& texts)
{
    // A local copy, so that a later field's failure leaves the caller's texts untouched.
    EntryTexts read;
    if (!ReadRecordText(record.key, read.key) || !ReadRecordText(record.valueName, read.value) ||
        !ReadRecordText(record.data, read.data) || !ReadRecordText(record.categoryOrBackup, read.name))
        return false;
    texts = std::move(read);
    return true;
}

} // namespace suite::regcleaner
