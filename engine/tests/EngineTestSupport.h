// Fixtures shared by the engine's tests.
#pragma once
#include "classlib/Afx.h"
#include "classlib/tests/support/TestSupport.h"
#include "engine/CategoryWorm.h"
#include "engine/RecoverDatabase.h"
#include "engine/SystemScanner.h"
#include <string>
#include <vector>

#include <ostream>

// How GoogleTest shows a record: [key|value|data|category|type|backup].
void PrintTo(const CRecoverRecord& record, std::ostream* out);

namespace enginetest {

// The folder IgnoreData of the test program (its program folder), made for
// one test and removed with its contents afterwards.
class IgnoreDataFolder {
public:
    IgnoreDataFolder() : m_path(testsupport::ProgramFolder() + L"IgnoreData\\")
    {
        testsupport::RemoveTree(m_path);
        CreateDirectoryW(m_path, nullptr);
    }
    ~IgnoreDataFolder() { testsupport::RemoveTree(m_path); }
    IgnoreDataFolder(const IgnoreDataFolder&) = delete;
    IgnoreDataFolder& operator=(const IgnoreDataFolder&) = delete;
    CString operator/(LPCWSTR name) const { return m_path + name; }

private:
    CString m_path;
};

// An item class of the font category whose removal always fails.
class CTestFontWorm : public TCategoryWorm<CTestFontWorm, CATEGORY_FONT> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return 0; }
    int StoredValueType() const { return m_nValueType; }
};

// One found or ignored entry as a row "key|value|data|flag1|id|flag2|count".
std::string Row(const CString& key, const CString& value, const CString& data, int flag1, int id, int flag2,
                int count);

// A scanner that keeps what it is told: found and ignored rows, recover
// records and progress codes.
class CRecordingScanner : public CSystemScanner {
public:
    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int id, int,
                      const CString&, BYTE flag2, int count) override;
    void OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int id, int,
                       const CString&, BYTE admin, int count) override;
    void OnRecoverEntry(const CString& key, const CString& value, const CString& data, int id, int valueType,
                        const CString& backupFile) override;
    void OnScanProgress(int code) override { progress.push_back(code); }

    std::vector<int> progress;
    std::vector<std::string> found, ignored;
    std::vector<CRecoverRecord> recovered;
};

// The undo store of the test program's folder (NewRecoverDB.db, RecoverDB.db
// and the folders Backup and NewBackupDB) empty while the object lives, and
// emptied again afterwards. IndexFile() is a clean run's index file in it.
class UndoStore {
public:
    UndoStore();
    ~UndoStore();
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;
    CString IndexFile() const;
    // The files now in the backup folder.
    std::vector<CString> BackupFiles() const;
    static void Clear();
};

// Whether root\\path opens (64-bit view).
bool KeyExists(HKEY root, const CString& path);

// What a test plants among the system's own keys and folders, taken away with
// the object: the values it set, every key it made (from the highest one that
// was missing), its files and its folders.
class Planting {
public:
    Planting() = default;
    ~Planting();
    Planting(const Planting&) = delete;
    Planting& operator=(const Planting&) = delete;

    void Key(HKEY root, const CString& path);
    void Raw(HKEY root, const CString& key, const CString& name, DWORD type, const void* data, DWORD size);
    void Text(HKEY root, const CString& key, const CString& name, const CString& text)
    {
        Raw(root, key, name, REG_SZ, text.GetString(), DWORD((text.GetLength() + 1) * sizeof(wchar_t)));
    }
    void Dword(HKEY root, const CString& key, const CString& name, DWORD number)
    {
        Raw(root, key, name, REG_DWORD, &number, sizeof(number));
    }
    // A volatile registry link at root\path to the key of the NT path.
    void Link(HKEY root, const CString& path, const CString& target);
    void File(const CString& path);
    void Folder(const CString& path);

private:
    enum class Kind { Value, KeyTree, Link, File, Folder };
    struct Undo {
        Kind kind;
        HKEY root;
        CString path, value;
    };
    std::vector<Undo> m_undo;
};

// Every value (name, type, bytes) and subkey of a registry tree, as one text;
// "<missing>" for a key that does not open.
std::string RegistrySnapshot(HKEY root, const CString& path);

} // namespace enginetest
