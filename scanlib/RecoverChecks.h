// What a recover request may act on: only a record of the recover list
// "NewRecoverDB.db" whose backup, when it names one, lies inside the product
// folder's "Backup" folder: its canonical path, no ".." step, no link or
// junction on the way (CRecoverDatabase::IsRecoverable). The list is read
// once for the requests of one recover run: again only when it changed.
#pragma once
#include "classlib/String.h"

namespace hivecomb {

bool IsRecoverListRecord(const CString& key, const CString& value, const CString& data, int valueType,
                         const CString& backupFile);

} // namespace hivecomb
