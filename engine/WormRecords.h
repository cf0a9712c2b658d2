// The two records of one removal, shared by the removals of CWorm.
#pragma once
#include "engine/RecoverDatabase.h"
#include <functional>

class CWorm;

namespace wormrecords {

// Whether the records of a removal can be written at all: no line break in a
// text, and room for them on the system drive. Logs why not.
bool CanKeep(const CRecoverRecord& record);

// Writes the recover record and the backup index record of an entry already
// removed. When one fails, the record written before it is taken back and
// putBack restores the entry: 1 when both records are kept, else 0.
BYTE KeepOrPutBack(CWorm& item, const CRecoverRecord& record, const std::function<void()>& putBack);

} // namespace wormrecords
