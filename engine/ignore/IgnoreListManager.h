// CIgnoreListManager: the ignore file of one category, read into and written
// from a map of CIgnoreEntry objects under the keys 0, 1, 2, ... The map does
// not own the entries: whoever takes them out deletes them.
//
// The file is the archive of the map (4096-byte buffer). A missing file or a
// missing folder IgnoreData reads as an empty map. A file that is there but
// does not open (held open by another program, a folder in its place) makes
// Load answer FALSE; a damaged one makes it throw the archive's
// CArchiveException* (or the file's CFileException* when a read fails), with
// the map left empty either way. Save writes the whole archive into memory
// and then replaces the file with it in one step (ReplaceFileContents): the
// file holds either the old entries or the new ones, never a part.
#pragma once
#include "classlib/MapWordToOb.h"
#include "engine/scan/CategoryTable.h"
#include "engine/ignore/IgnoreEntry.h"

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
    // Reads the file into the map: FALSE when it is there but did not open
    // (the error left for GetLastError); TRUE when read, and when there is
    // nothing to read (no file, no folder, a category without a file).
    BOOL Load();
    // Replaces the file with the archive of the map: FALSE when the file
    // does not hold it now (no folder IgnoreData, a read-only file, a folder
    // in its place, a file held open, a full volume, a category without a
    // file), the file then as it was and the error left for GetLastError.
    BOOL Save();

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
