// Fixtures shared by the engine's tests.
#pragma once
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include "engine/scan/CategoryWorm.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/scan/SystemScanner.h"
#include <string>
#include <utility>
#include <vector>

#include <ostream>

// How GoogleTest shows a record: [key|value|data|category|type|backup].
void PrintTo(const CRecoverRecord& record, std::ostream* out);

namespace enginetest {

// The root names that begin the keys of findings.
constexpr LPCWSTR kHKLM = L"HKEY_LOCAL_MACHINE\\";
constexpr LPCWSTR kHKCU = L"HKEY_CURRENT_USER\\";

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

// The engine's log of the test program (Log\VeltrixLog.Log in its program
// folder), written while the object lives and removed afterwards.
class EngineLog {
public:
    EngineLog() : m_folder(testsupport::ProgramFolder() + L"Log")
    {
        testsupport::RemoveTree(m_folder);
        CreateDirectoryW(m_folder, nullptr);
    }
    ~EngineLog() { testsupport::RemoveTree(m_folder); }
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;
    // What was logged so far (the writer's file is closed for it).
    std::string Text() const;

private:
    CString m_folder;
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
// The rows naming the marker, each without its running count
// ("key|value|data|flag1|id|flag2"), sorted.
std::vector<std::string> MarkedRows(const std::vector<std::string>& rows, const CString& marker);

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

// One found entry as "key|value|data|flag1|id".
std::string Found(const CString& key, const CString& value, const CString& data, int flag1, int id);

// A scanner that keeps the found entries naming the marker (in key, value
// name or data) as Found rows, the entries of the machine itself left aside.
class CMarkedScanner : public CRecordingScanner {
public:
    explicit CMarkedScanner(const CString& marker) : m_marker(marker) {}
    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int id, int,
                      const CString&, BYTE, int) override;
    std::vector<std::string> rows;

private:
    CString m_marker;
};

// Scans the category and expects its findings naming the marker to be
// expected, in any order. The system keys the tests plant in are walked by no
// other test program meanwhile (SYSTEM_KEYS in engine/CMakeLists.txt).
void ExpectFindings(int id, const CString& marker, std::vector<std::string> expected);

// Whether two existing keys are one, reached through a registry link (Wine
// links many Wow6432Node keys to their native twins): the scan reports an
// entry of such keys once, under the path it meets first.
bool SameKey(HKEY root, const CString& path, const CString& other);

// Adds the rows of more at the end of rows (expected findings built in parts).
inline void Append(std::vector<std::string>& rows, const std::vector<std::string>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
}

// Text values a test plants in a key: (name, text), an empty name for the
// unnamed value.
using TextValues = std::vector<std::pair<CString, CString>>;

// The Found rows of a key reported whole: the key, its "(Default)" child row,
// two child rows per text value (one without and one with its text), and the
// key and "(Default)" child rows of each subkey (holding no values) below it;
// a row comes once.
std::vector<std::string> WholeKey(const CString& key, int id, const std::vector<CString>& subKeys = {},
                                  const TextValues& values = {});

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

// Keys and text values planted below base in root (through Planting) and
// shown in findings below shown ("HKEY_CLASSES_ROOT\\" for the classes key
// of HKLM), with the Found rows of category id a planted key gives when it is
// reported whole: the key, then as child rows its "(Default)" row, a row per
// value and one more with its text, and the same for every key below it.
class PlantedKeys {
public:
    PlantedKeys(Planting& plant, HKEY root, const CString& base, const CString& shown, int id)
        : m_plant(plant), m_root(root), m_base(base), m_shown(shown), m_id(id)
    {
    }
    void Key(const CString& key);
    void Text(const CString& key, const CString& name, const CString& text);
    // Any other value: its name row only.
    void Raw(const CString& key, const CString& name, DWORD type, const void* data, DWORD size);
    std::vector<std::string> Rows(const CString& key) const;

private:
    struct Value {
        CString key, name, text;
    };
    void Note(const CString& key, const CString& name, const CString& text);

    Planting& m_plant;
    HKEY m_root;
    CString m_base, m_shown;
    int m_id;
    std::vector<CString> m_keys;
    std::vector<Value> m_values;
};

// Every value (name, type, bytes) and subkey of a registry tree, as one text;
// "<missing>" for a key that does not open.
std::string RegistrySnapshot(HKEY root, const CString& path);

} // namespace enginetest
