// The options operations. The startup entry store, the network settings and
// restore point binding and the registry backup operations are not part of
// this build yet: each request for them is answered 0 and logged.
#include "service/OptionsOperations.h"
#include "service/ServiceLog.h"

namespace {

// Fixes the area name for the log, so an operation supplies only its own text. The byte
// RefuseRequest gives goes back unchanged as the operation's result.
BYTE NotBuilt(LPCWSTR operation) { return RefuseRequest(L"options", operation); }

} // namespace

// The parameters stay unnamed here and in the operations below because their values are not read;
// the signatures still have to match the header.
BYTE COptionsOperations::ChangeStartupEntry(const CString&, const CString&, const CString&, const CString&)
{
    return NotBuilt(L"changing a startup entry is not available in this build");
}
BYTE COptionsOperations::InsertStartupEntry(const CString&, const CString&)
{
    return NotBuilt(L"inserting a startup entry is not available in this build");
}
BYTE COptionsOperations::DeleteStartupEntry(const CString&, const CString&)
{
    return NotBuilt(L"deleting a startup entry is not available in this build");
}
BYTE COptionsOperations::ExportStartUpEntries(const CString&, const CString&)
{
    return NotBuilt(L"exporting the startup entries is not available in this build");
}
// The parameter is a reference to an array of exactly ten bytes: a plain pointer or an array of
// another size does not compile, so the length needs no check at run time.
BYTE COptionsOperations::OptimizeNetwork(const BYTE (&)[10])
{
    return NotBuilt(L"optimising the network settings is not available in this build");
}
BYTE COptionsOperations::RollbackNetwork(const BYTE (&)[10])
{
    return NotBuilt(L"restoring the network settings is not available in this build");
}
BYTE COptionsOperations::CreateRestorePoint(const CString&, int& result, CString& sequence)
{
    // Both outputs are set before the refusal, so a caller that reads them despite the 0 finds
    // result 0 and an empty sequence, not what its variables held before.
    result = 0;
    sequence.Empty();
    return NotBuilt(L"creating a restore point is not available in this build");
}
BYTE COptionsOperations::RemoveRestorePoint(const CString&)
{
    return NotBuilt(L"removing a restore point is not available in this build");
}
BYTE COptionsOperations::CheckBackupSpace()
{
    return NotBuilt(L"the registry backup is not available in this build");
}
// Gives the same text as CheckBackupSpace, so the text alone does not tell which of the two was
// asked for.
BYTE COptionsOperations::StartBackup(const CString&)
{
    return NotBuilt(L"the registry backup is not available in this build");
}
BYTE COptionsOperations::RestoreBackup(const CString&)
{
    return NotBuilt(L"the registry restore is not available in this build");
}
BYTE COptionsOperations::DeleteBackup(const CString&)
{
    return NotBuilt(L"deleting a registry backup is not available in this build");
}
