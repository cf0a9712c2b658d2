/*
 * Sends one quarantine request through the service link and sorts the outcome into the answers the
 * clean acts on.
 */
#include "cleaner/ServiceRemover.h"
#include "foundation/servicelink/RCIPCMgr.h"

RemovalAnswer CLinkRemover::Quarantine(const CString& key, const CString& value, const CString& data, BYTE childFlag,
                                       const CString& categoryName, BYTE secondFlag, const CString& backupPath)
{
    // Tested before the service is, so a child entry counts as removed even when no service is
    // there.
    if (childFlag)
        return RemovalAnswer::Removed;
    if (!IsServiceThere())
        return RemovalAnswer::NoService;
    BYTE result = m_link.ProcessUsingService(key, value, data, categoryName, secondFlag, backupPath);
    if (result == 1)
        return RemovalAnswer::Removed;
    // The service answers 1 or 0; anything else, or silence, is no word on the entry.
    if (!m_link.LastRequestAnswered())
        return RemovalAnswer::NoService;
    return result == 0 ? RemovalAnswer::CannotBeRemoved : RemovalAnswer::NotDone;
}
