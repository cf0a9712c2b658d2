// The recover list rewritten by the scanner after a restore or a discard:
// the page sends the records that stay, one request each, and the scanner
// appends them to a new list. The list as it was is set aside beside it
// first, under a name of its own, and deleted only once the new list holds
// every record of it that stays; a rewrite that was ended before then is
// finished from the set-aside list the next time the page reads the list, so
// a kill between the two loses no record.
#pragma once
#include "foundation/backups/RecoverDatabase.h"
#include <vector>

namespace suite::regrecover {

class CRecoverListRewrite {
public:
    // "NewRecoverDB.db.rewriting" beside the list.
    static CString SetAsidePath();
    static bool HasSetAside();

    // Moves the list aside (under the writers' lock). False when there is
    // none, a set-aside list is there already, or the move failed: the list
    // stays where it was.
    static bool SetAside();

    // Puts into the list each record of the set-aside list, less one record
    // for each of dropped, that the list does not hold, then deletes the
    // set-aside list. True when none remains (none was there, or it was
    // finished); false (it stays, and a log line) when it could not be read
    // or a record could not be written.
    static bool Finish(const std::vector<CRecoverRecord>& dropped);

    // How the list names a record once the scanner has appended it: the
    // scanner gives it its own category and value type, the texts stay.
    static std::wstring Identity(const CRecoverRecord& record);
    // The backup line of a record as the list holds it (with its digest).
    static CString BackupLine(const CRecoverRecord& record);
};

} // namespace suite::regrecover
