#include "engine/undo/RemovalSession.h"
#include "engine/scan/RegistryLinks.h"
#include "engine/scan/SystemScanner.h"
#include "engine/undo/BackupFiles.h"
#include "foundation/backups/RecoverDatabase.h"

namespace {

// How long a look at the room on the drive stands for the next removals.
constexpr DWORD kRoomLookMs = 250;

} // namespace

CRemovalSession::CRemovalSession() = default;

CRemovalSession::~CRemovalSession()
{
    EndHold();
}

const CRecoverDatabaseMutex& CRemovalSession::Mutex()
{
    if (!m_mutex || !m_mutex->Get())
        m_mutex = std::make_unique<CRecoverDatabaseMutex>(CRecoverDatabase::MutexName());
    return *m_mutex;
}

const CRecoverDatabaseLock& CRemovalSession::Lock()
{
    // Counted only once it is had: a lock that throws leaves no user behind.
    if (!(m_lock && m_lock->Held() && (m_lockUsers > 0 || GetTickCount() - m_lockTakenAt < kHoldMs))) {
        m_lock.reset();
        m_lock.emplace(Mutex());
        m_lockTakenAt = GetTickCount();
    }
    ++m_lockUsers;
    return *m_lock;
}

void CRemovalSession::LockDone()
{
    if (m_lockUsers > 0)
        --m_lockUsers;
}

void CRemovalSession::EndHold()
{
    if (m_lockUsers == 0)
        m_lock.reset();
}

HKEY CRemovalSession::HoldUnlinkedKey(HKEY root, const CString& subKey, REGSAM access, bool& linked)
{
    linked = false;
    if (access == m_access && HoldsUnlinked(root, subKey))
        return m_held.Get();
    m_held = reglinks::OpenUnlinkedKey(root, subKey, access, linked, &m_heldName);
    m_root = root;
    m_subKey = subKey;
    m_access = access;
    // A key reached through a link that Windows keeps (the user's classes)
    // is checked again each time.
    if (m_held && m_heldName.IsEmpty()) {
        m_root = nullptr;
        m_subKey.Empty();
        m_access = 0;
    }
    return m_held.Get();
}

bool CRemovalSession::HoldsUnlinked(HKEY root, const CString& subKey)
{
    // The name a key has is the path to it: while the held key has the name
    // it had when it was checked, the path still reaches it, without a link.
    return m_held && root == m_root && subKey.CompareNoCase(m_subKey) == 0 &&
           reglinks::OwnName(m_held.Get()) == m_heldName;
}

void CRemovalSession::ReleaseHeldKey()
{
    m_held.Close();
    m_root = nullptr;
    m_subKey.Empty();
    m_access = 0;
    m_heldName.Empty();
}

void CRemovalSession::Reset()
{
    EndHold();
    ReleaseHeldKey();
    // A lock a removal still uses keeps the mutex it took.
    if (m_lockUsers == 0)
        m_mutex.reset();
    m_hadRoom = false;
}

bool CRemovalSession::HasRoomForRecords()
{
    const DWORD now = GetTickCount();
    if (!m_hadRoom || now - m_roomLookedAt >= kRoomLookMs) {
        m_hadRoom = CBackupFiles::HasRoomForRecords();
        m_roomLookedAt = now;
    }
    return m_hadRoom;
}

CScopedRemovalSession::CScopedRemovalSession(CSystemScanner& scanner, CRemovalSession& session) : m_scanner(scanner)
{
    m_scanner.SetRemovalSession(&session);
}

CScopedRemovalSession::~CScopedRemovalSession()
{
    m_scanner.SetRemovalSession(nullptr);
}
