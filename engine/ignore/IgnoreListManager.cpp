#include "engine/scan/EngineBuild.h"
#include "engine/ignore/IgnoreListManager.h"
#include "classlib/Archive.h"
#include "classlib/File.h"
#include "classlib/MemFile.h"
#include "engine/scan/Worm.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/files/FileReplace.h"
#include <memory>
#include <unordered_set>
#include <vector>

// Defined here with the store, so every program that links the store can read
// its entries back.
IMPLEMENT_SERIAL(CIgnoreEntry, CObject, 1)

CIgnoreEntry::CIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE childFlag, int kind,
                           const CString& name, BYTE adminFlag)
    : m_strKey(key), m_strValue(value), m_strData(data), m_byChildFlag(childFlag ? 1 : 0), m_nKind(kind),
      m_strName(name), m_byAdminFlag(adminFlag ? 1 : 0)
{
}

CIgnoreEntry::CIgnoreEntry(const CWorm& item)
    : CIgnoreEntry(item.GetKey(), item.GetValue(), item.GetData(), item.GetChildFlag(), item.GetKind(), item.GetName(),
                   item.GetAdminFlag())
{
}

void CIgnoreEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strKey << m_strValue << m_strData << static_cast<BYTE>(m_byChildFlag ? 1 : 0) << m_nKind << m_strName
           << static_cast<BYTE>(m_byAdminFlag ? 1 : 0);
        return;
    }
    ar >> m_strKey >> m_strValue >> m_strData >> m_byChildFlag >> m_nKind >> m_strName >> m_byAdminFlag;
    m_byChildFlag = m_byChildFlag ? 1 : 0;
    m_byAdminFlag = m_byAdminFlag ? 1 : 0;
}

namespace {
constexpr int kArchiveBufferSize = 4096;
}

CIgnoreListManager::CIgnoreListManager(int categoryId, const CCategoryTable& table)
    : CMapWordToOb(10), m_nCategoryId(categoryId), m_table(table)
{
}

CIgnoreListManager::~CIgnoreListManager() = default;

CString CIgnoreListManager::GetFilePath() const
{
    return engine::FilesFolder() + m_table.GetIgnoreFile(m_nCategoryId);
}

CString CIgnoreListManager::OpenablePath() const
{
    // Without a file of its own the path would be the program folder itself.
    return m_table.GetIgnoreFile(m_nCategoryId).IsEmpty() ? CString() : GetFilePath();
}

BOOL CIgnoreListManager::Load()
{
    const CString path = OpenablePath();
    if (path.IsEmpty())
        return TRUE;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        SetLastError(static_cast<DWORD>(error.m_lOsError));
        return error.m_lOsError == ERROR_FILE_NOT_FOUND || error.m_lOsError == ERROR_PATH_NOT_FOUND;
    }
    try {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        Serialize(ar);
        ar.Close();
    } catch (...) {
        // The entries read before the damage are never handed out.
        DeleteEntries();
        throw;
    }
    file.Close();
    return TRUE;
}

BOOL CIgnoreListManager::Save()
{
    const CString path = OpenablePath();
    if (path.IsEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    CMemFile memory;
    memory.SetFilePath(path);
    CArchive ar(&memory, CArchive::store, kArchiveBufferSize);
    Serialize(ar);
    ar.Close();
    return ReplaceFileContents(path, memory.GetBytes().data(), memory.GetBytes().size()) ? TRUE : FALSE;
}

void CIgnoreListManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CMapWordToOb::Serialize(ar);
        return;
    }
    // An object read before may be named again: the writer names each entry
    // once, so a second naming (of an entry in the map or of one a repeated
    // key replaced) makes the file damaged. Replaced entries stay alive until
    // the end of the read, so that no name of one ever reaches freed memory.
    std::unordered_set<CObject*> read;
    std::vector<std::unique_ptr<CObject>> replaced;
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count) {
        WORD key = 0;
        ar >> key;
        CObject* entry = ar.ReadObject(RUNTIME_CLASS(CIgnoreEntry));
        if (!entry)
            continue;
        if (!read.insert(entry).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        if (CIgnoreEntry* earlier = GetEntry(key))
            replaced.emplace_back(earlier);
        SetAt(key, entry);
    }
}

CIgnoreEntry* CIgnoreListManager::GetEntry(WORD key) const
{
    CObject* entry = nullptr;
    return Lookup(key, entry) ? static_cast<CIgnoreEntry*>(entry) : nullptr;
}

void CIgnoreListManager::DeleteEntries()
{
    WORD key = 0;
    CObject* entry = nullptr;
    for (POSITION pos = GetStartPosition(); pos;) {
        GetNextAssoc(pos, key, entry);
        delete entry;
    }
    RemoveAll();
}
