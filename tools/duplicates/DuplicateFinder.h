// CDuplicateFinder: the duplicate file search of the duplicate finder page,
// without the page. From ticked drives or one folder it walks the tree depth
// first (never through reparse-point folders: junctions and folder links),
// skipping excluded and protected folders, digests every file of the listed
// extensions whose size another such file shares, and records in
// DuplicateTempDB the files whose size and bytes equal another's. Folders are
// listed on a few worker threads; the counters, the order of the folders and
// of the records are those of a one-thread walk. The page shows the counters
// and the progress target through a sink, always called on the search's
// thread, and fills its result list from Rows(). One search or clean at a
// time per finder.
#pragma once
#include "tools/duplicates/DuplicateTempDB.h"
#include "tools/duplicates/FileMD5.h"
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// What the page shows while a search runs.
class IDuplicateSearchSink {
public:
    virtual ~IDuplicateSearchSink() = default;
    virtual void OnFileCount(int files) { (void)files; }
    virtual void OnDuplicateCount(int duplicates) { (void)duplicates; }
    virtual void OnFolderCount(int folders) { (void)folders; }
    virtual void OnProgressTarget(int percent) { (void)percent; }
};

// One row of the result list: the record, the group of byte-identical files
// it belongs to (numbered in the order the groups were found) and its tick.
struct DUPLICATE_ROW {
    DUPLICATE_FILE_RECORD record;
    int group = 0;
    bool ticked = false;
};

enum class DuplicateSourceMode { Drives = 0, BrowsedFolder = 1, DroppedFolder = 2, NothingChosen = 5 };

enum class DuplicateSearchOutcome {
    Searched,            // the results are in Rows()
    NothingChosen,       // "Please Insert File Path First."
    Excluded,            // "This path is excluded."; nothing was searched
    SearchedLastExcluded // several drives, the last excluded: message and results
};

struct DUPLICATE_SEARCH_REQUEST {
    DuplicateSourceMode mode = DuplicateSourceMode::NothingChosen;
    std::vector<CString> selectedDrives; // "C:" ..., in drive-list order
    CString folder;                      // the folder edit's text
    std::vector<CString> excludeRows;    // the exclude list's column-1 texts, in list order
};

class CDuplicateFinder {
public:
    // The digest of a file's content; "" when it cannot be read.
    using DigestFunction = std::function<CString(const CString& path)>;

    static constexpr LPCWSTR kExtensionList =
        L".AI;.EPS;.PCX;.PSD;.TIFF;.WPG;.BMP;.GIF;.JPG;.JPEG;.WMP;.PNG;.CDR;.TIF;.AVI;.RM;.VOB;.MOV;.QT;.MPEG;"
        L".MPG;.MPE;.MPA;.DAT;.WMV;.WMA;.MP4;.MP3;.TXT;.ASCI;.XML;.PDF;.DOC;.RTF;.WRI;.SAM;.DOX;.XLS;.PPT;.DOCX;"
        L".XLSX;.PPTX;.WK3;.VSD;.VSDX;.WG;.123;.WPD;.EML;.HTM;.HTML;";

    // programFolder (with its trailing backslash) holds DuplicateTempDB.
    // Without a digest function the file's MD5 is taken.
    explicit CDuplicateFinder(const CString& programFolder, DigestFunction digest = nullptr);

    void SetSink(IDuplicateSearchSink* sink) { m_sink = sink ? sink : &m_silentSink; }

    // The Stop button; read by the running search or clean.
    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop; }
    void ClearStop() { m_stop = false; }

    // The Scan button's preparation: counters to 0, the protected folders of
    // the drive list's rows (display names such as "Local Disk (C:)"), the
    // temporary database deleted, the folder lists and rows emptied.
    void PrepareSearch(const std::vector<CString>& driveRowTexts);
    // FindDublicateFileThread's work; clears the stop flag first.
    DuplicateSearchOutcome FindDublicateFiles(const DUPLICATE_SEARCH_REQUEST& request);

    BOOL CheckProtectedFolders(const std::vector<CString>& driveRowTexts);
    bool IsProtectedFolder(const CString& path) const;
    static bool HasListedExtension(const CString& path);

    // One drive or folder pattern ("X:\*.*"): walk, compare, sort, tick.
    void SearchDuplicates(const CString& startPattern);
    void CollectFolders(const CString& folderPattern);
    void FindDuplicateFiles();
    // The comparison again over the folders scanned (after a clean): the
    // rows are refilled unsorted and unticked.
    void RescanDuplicates();
    bool DeleteDuplicateTempDB();

    // Ticks every row of a group but its first (the clean keeps one copy).
    void CheckDuplicateRows();
    // The page's Select All box: every row but the first of its group gets `ticked`.
    void SetCopiesTicked(bool ticked);

    std::vector<DUPLICATE_ROW>& Rows() { return m_rows; }
    const std::vector<CString>& FoldersFound() const { return m_foldersFound; }
    const std::vector<CString>& FoldersScanned() const { return m_foldersScanned; }
    const CDuplicateTempDB& TempDB() const { return m_tempDB; }
    int FileCount() const { return m_fileCount; }
    int DuplicateCount() const { return m_duplicateCount; }
    int FolderCount() const { return m_folderCount; }
    int ProgressTarget() const { return m_progressTarget; }

private:
    struct FileEntry {
        CString path;
        ULONGLONG size;
    };
    struct SeenFile {
        CString path;
        int group = -1; // -1 until a copy of it is recorded
    };
    class SilentSink : public IDuplicateSearchSink {};

    void SetTarget(int percent);
    bool IsExcludedPattern(const CString& pattern) const;
    void ComparePass(const std::vector<CString>& patterns, bool countAndTrack);
    // The files of a folder, as the walk listed them or, when it did not, as
    // listed now into listedNow.
    const std::vector<FileEntry>& FilesOf(const CString& pattern, bool useWalkListing,
                                          std::vector<FileEntry>& listedNow);
    // The bytes of the file just digested, when the digest read it whole.
    struct Content {
        const uint8_t* data = nullptr;
        DWORD size = 0;
    };
    void CompareFile(const CString& path, const CString& digest, const Content* content);
    void WrightInDB(const CString& path, const CString& digest, int group);
    void FillDuplicateList();
    void SortDuplicateList();
    bool SameBytes(const CString& a, const CString& b);
    // The file at seen against the bytes of the file just digested: from the
    // bytes held of it when there are, else read once.
    bool SameBytes(const CString& seen, const Content& content);

    CDuplicateTempDB m_tempDB;
    CDuplicateTempDB::Writer* m_tempDBWriter = nullptr; // while a comparison pass runs
    DigestFunction m_digest;
    bool m_builtInDigest = false;
    CFileMD5 m_md5;
    // Of a pass, the bytes of small files first of their digest, within a
    // budget: a copy met later is compared without reading them again.
    static constexpr DWORD kHeldFileBytes = 256 * 1024;
    static constexpr size_t kHeldBytesBudget = 32 * 1024 * 1024;
    std::unordered_map<std::wstring, std::vector<uint8_t>> m_heldBytes;
    size_t m_heldTotal = 0;
    SilentSink m_silentSink;
    IDuplicateSearchSink* m_sink = &m_silentSink;
    std::atomic<bool> m_stop{false};

    std::vector<CString> m_protectedFolders;
    std::vector<CString> m_excludeRows;
    std::vector<CString> m_foldersFound;
    std::vector<CString> m_foldersScanned;
    std::set<std::wstring> m_foldersScannedSet;
    std::map<std::wstring, std::vector<FileEntry>> m_walkListings; // by folder pattern, for this search
    std::set<std::wstring> m_recordedPaths;                 // mirrors DuplicateTempDB
    std::map<std::wstring, int> m_recordedGroups;
    int m_groupCount = 0;
    std::vector<DUPLICATE_ROW> m_rows;
    std::vector<BYTE> m_compareA, m_compareB;

    int m_fileCount = 0, m_duplicateCount = 0, m_folderCount = 0;
    int m_progressTarget = 0;

    // Within one comparison pass: the files met, by digest.
    std::unordered_map<std::wstring, std::vector<SeenFile>> m_seen;
};
