// CIgnoreListManager: the ignore file of one category, read into and written
// from a map of CIgnoreEntry objects under the keys 0, 1, 2, ... The map does
// not own the entries: whoever takes them out deletes them.
//
// The file is the archive of the map (4096-byte buffer). A missing file, a
// missing folder IgnoreData and a category without a file are no failure:
// nothing is read or written. A damaged file makes Load throw the archive's
// CArchiveException* with the map left empty; Save lets the file's and the
// archive's exceptions through as well. The scanner's operations that call
// them catch and log.
#pragma once
#include "classlib/MapWordToOb.h"
#include "engine/CategoryTable.h"
#include "engine/IgnoreEntry.h"

class CIgnoreListManager : public CMapWordToOb {
public:
    // The keys are 16-bit, so a file holds at most this many entries.
    static constexpr INT_PTR MAX_ENTRIES = 0x10000;

    explicit CIgnoreListManager(int categoryId, const CCategoryTable& table = ScanCategories());
    ~CIgnoreListManager() override;

    int GetCategoryId() const { return m_nCategoryId; }
    // The program folder followed by the category's ignore file; the bare
    // program folder for a category without one.
    CString GetFilePath() const;
    // Reads the file into the map.
    void Load();
    // Creates or empties the file and writes the map into it.
    void Save();

    // The entry under the key, or null.
    CIgnoreEntry* GetEntry(WORD key) const;
    // Deletes every entry and empties the map.
    void DeleteEntries();

    // Storing writes the map as it is; loading takes only CIgnoreEntry
    // objects, each under one key.
    void Serialize(CArchive& ar) override;

private:
    // The path to open; empty when the category has no file.
    CString OpenablePath() const;

    int m_nCategoryId;
    const CCategoryTable& m_table;
};
