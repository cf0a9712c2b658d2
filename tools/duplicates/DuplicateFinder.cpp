/*
 * Finds byte-identical files in stages, each narrowing the work of the next: the folder walk lists
 * files, equal sizes select candidates, equal digests pair them and a byte comparison decides.
 * PrepareSearch must run before FindDublicateFiles, which calls SearchDuplicates for each chosen
 * root; that compares, fills the rows from the temporary database, sorts them and ticks the
 * copies. The recorded paths and groups mirror that database and must be cleared together with it.
 * A stop is polled between steps and leaves the records made so far.
 */
#include "tools/duplicates/DuplicateFinder.h"
#include "tools/duplicates/FolderTreeWalk.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "classlib/Time.h"
#include <algorithm>

namespace {

constexpr DWORD kCompareChunk = 256 * 1024;

// The drive of a drive-list row's display name: what stands between its last
// "(" and its last ")".
CString DriveOfRowText(const CString& text)
{
    // In "Local Disk (C:)" the brackets stand at 11 and 14, so Mid(12, 2) gives "C:". Text without
    // a proper pair gives an empty drive.
    const int open = text.ReverseFind(L'(');
    const int close = text.ReverseFind(L')');
    return open >= 0 && close > open ? text.Mid(open + 1, close - open - 1) : CString();
}

} // namespace

CDuplicateFinder::CDuplicateFinder(const CString& programFolder, DigestFunction digest)
    : m_tempDB(programFolder), m_digest(std::move(digest))
{
    if (!m_digest) {
        m_digest = [this](const CString& path) { return CString(m_md5.GetFileMD5(path)); };
        // Only the built-in digest leaves the file's bytes in m_md5; with a caller's function
        // ComparePass must not ask for them.
        m_builtInDigest = true;
    }
}

void CDuplicateFinder::SetTarget(int percent)
{
    // After a stop the progress target stays where it was.
    if (m_stop)
        return;
    m_progressTarget = percent;
    m_sink->OnProgressTarget(percent);
}

BOOL CDuplicateFinder::CheckProtectedFolders(const std::vector<CString>& driveRowTexts)
{
    static const LPCWSTR kFolders[] = {L"\\Program Files", L"\\Program Files (x86)", L"\\Windows", L"\\ProgramData",
                                       L"\\Users\\All user\\Orliden",
                                       L"\\Documents and Settings\\All Users\\Microsoft"};
    // The list is rebuilt from the rows given, so no rows means no protected folders. A row
    // without a drive yields entries such as "\windows", which match on any drive.
    m_protectedFolders.clear();
    for (const auto& row : driveRowTexts) {
        const CString drive = DriveOfRowText(row);
        for (LPCWSTR folder : kFolders) {
            CString entry = drive + folder;
            m_protectedFolders.push_back(entry.MakeLower());
        }
        m_protectedFolders.push_back(L"microsoft");
        m_protectedFolders.push_back(L"orliden");
    }
    return TRUE;
}

// This is a search for a substring, not for a path prefix: "c:\windows" also covers
// "C:\Windows.old", and "microsoft" covers a folder of that name at any depth. The entries are
// already in lower case, so only the path is lowered here.
bool CDuplicateFinder::IsProtectedFolder(const CString& path) const
{
    CString lower = path;
    lower.MakeLower();
    return std::any_of(m_protectedFolders.begin(), m_protectedFolders.end(),
                       [&](const CString& entry) { return lower.Find(entry) >= 0; });
}

bool CDuplicateFinder::HasListedExtension(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    if (dot < 0)
        return false;
    static const CString lowerList = [] {
        CString list = kExtensionList;
        list.MakeLower();
        return list;
    }();
    // The closing semicolon makes the match exact: ".jp;" is not found in ".jpg;", although ".jp"
    // would be. A dot in a folder name does no harm, since the text after it then holds a
    // backslash.
    CString extension = path.Mid(dot) + L";";
    return lowerList.Find(extension.MakeLower()) >= 0;
}

// The walk listings must be emptied too: CollectFolders appends to them, so old entries would
// bring files in twice.
void CDuplicateFinder::PrepareSearch(const std::vector<CString>& driveRowTexts)
{
    m_fileCount = m_duplicateCount = m_folderCount = 0;
    CheckProtectedFolders(driveRowTexts);
    m_rows.clear();
    DeleteDuplicateTempDB();
    m_foldersFound.clear();
    m_foldersScanned.clear();
    m_foldersScannedSet.clear();
    m_walkListings.clear();
}

// The mirrors are cleared with the file, because WrightInDB skips a path still in m_recordedPaths.
// Group numbers start again at 0.
bool CDuplicateFinder::DeleteDuplicateTempDB()
{
    m_recordedPaths.clear();
    m_recordedGroups.clear();
    m_groupCount = 0;
    return m_tempDB.DeleteDuplicateTempDB();
}

DuplicateSearchOutcome CDuplicateFinder::FindDublicateFiles(const DUPLICATE_SEARCH_REQUEST& request)
{
    ClearStop();
    m_excludeRows = request.excludeRows;
    bool excluded = false;
    auto startSearch = [&](const CString& root) {
        m_progressTarget = 0;
        SetTarget(10);
        SearchDuplicates(root + kAllFilesPattern);
    };

    switch (request.mode) {
    case DuplicateSourceMode::Drives:
        for (const auto& drive : request.selectedDrives) {
            // Reset for each drive, so after the loop the flag speaks of the last drive only.
            excluded = false;
            for (const auto& row : m_excludeRows) {
                excluded = row == drive || drive.Left(row.GetLength()) == row || IsProtectedFolder(drive);
                if (excluded)
                    break;
            }
            if (!excluded)
                startSearch(drive);
        }
        break;
    case DuplicateSourceMode::BrowsedFolder:
    case DuplicateSourceMode::DroppedFolder: {
        const CString& folder = request.folder;
        if (folder.IsEmpty())
            return DuplicateSearchOutcome::NothingChosen;
        // The test is by prefix, so a row also excludes the folders below it. For a dropped folder
        // the added backslash ends the prefix at a folder boundary: "C:\Data\" matches
        // "C:\Data\Photos" but not "C:\Database".
        for (CString row : m_excludeRows) {
            if (request.mode == DuplicateSourceMode::DroppedFolder)
                row += L"\\";
            if (row == folder || folder.Left(row.GetLength()) == row || IsProtectedFolder(folder))
                excluded = true;
        }
        if (!excluded)
            startSearch(folder);
        break;
    }
    default:
        return DuplicateSearchOutcome::NothingChosen;
    }

    // With three drives, an excluded last one gives SearchedLastExcluded, while an excluded middle
    // one gives Searched. With a single drive or folder an exclusion means that no search ran.
    if (excluded && request.selectedDrives.size() <= 1)
        return DuplicateSearchOutcome::Excluded;
    SetTarget(100);
    return excluded ? DuplicateSearchOutcome::SearchedLastExcluded : DuplicateSearchOutcome::Searched;
}

// The order matters: the comparison refills the rows unticked, and the ticks depend on the row
// order that sorting sets, since the first row of a group is the one kept.
void CDuplicateFinder::SearchDuplicates(const CString& startPattern)
{
    CollectFolders(startPattern);
    FindDuplicateFiles();
    SetTarget(60);
    SortDuplicateList();
    SetTarget(80);
    CheckDuplicateRows();
    SetTarget(90);
}

bool CDuplicateFinder::IsExcludedPattern(const CString& pattern) const
{
    return std::any_of(m_excludeRows.begin(), m_excludeRows.end(),
                       [&](const CString& row) { return pattern == row + kAllFilesPattern; }) ||
           IsProtectedFolder(pattern);
}

void CDuplicateFinder::CollectFolders(const CString& folderPattern)
{
    // The start folder is tested here; the enter function applies the same test during the walk.
    if (IsExcludedPattern(folderPattern))
        return;
    auto entered = [this] {
        m_sink->OnFolderCount(++m_folderCount);
        SetTarget(20);
    };
    auto enter = [this](const CString& pattern) { return !IsExcludedPattern(pattern); };
    for (auto& walked : WalkFolderTree(folderPattern, enter, entered, m_stop)) {
        // The comparison pass takes the files from this listing: each folder is listed once per search.
        auto& files = m_walkListings[walked.pattern.str()];
        const CString folder = FolderOfPattern(walked.pattern);
        for (const auto& entry : walked.files)
            files.push_back({folder + L"\\" + entry.name, entry.size});
        // The pattern is moved last, because the map key and the folder path above are taken from
        // it.
        m_foldersFound.push_back(std::move(walked.pattern));
    }
}

// The result refers either to the stored listing or to listedNow, so it holds only until the next
// call with the same buffer.
const std::vector<CDuplicateFinder::FileEntry>& CDuplicateFinder::FilesOf(const CString& pattern, bool useWalkListing,
                                                                          std::vector<FileEntry>& listedNow)
{
    if (useWalkListing) {
        const auto listed = m_walkListings.find(pattern.str());
        if (listed != m_walkListings.end())
            return listed->second;
    }
    listedNow.clear();
    const CString folder = FolderOfPattern(pattern);
    for (const auto& entry : ListFolder(pattern))
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY))
            listedNow.push_back({folder + L"\\" + entry.name, entry.size});
    return listedNow;
}

// m_foldersFound grows from root to root within a search, so the pass for a second drive also
// compares its files with those of the first.
void CDuplicateFinder::FindDuplicateFiles()
{
    ComparePass(m_foldersFound, true);
}

// Call DeleteDuplicateTempDB first, or paths already recorded are skipped. The folders are listed
// afresh from disk, since the walk's listing still names the files just deleted; the file count
// and the scanned folders stay unchanged.
void CDuplicateFinder::RescanDuplicates()
{
    const std::vector<CString> folders = m_foldersScanned;
    ComparePass(folders, false);
}

// One comparison pass over the folders. Only files of the listed extensions
// whose size another such file of the pass shares can have a copy, so only
// they are digested; a file is recorded once its digest, size and bytes equal
// those of a file met before it.
void CDuplicateFinder::ComparePass(const std::vector<CString>& patterns, bool countAndTrack)
{
    // Two rounds are needed, since the number of files sharing a size is known only after all
    // folders are read. For sizes 10, 10 and 25, the file of 25 is never opened.
    std::vector<FileEntry> candidates, listedNow;
    std::unordered_map<ULONGLONG, int> filesOfSize;
    for (const auto& pattern : patterns) {
        // The set refuses a pattern already scanned, so the vector keeps each folder once, in scan
        // order.
        if (countAndTrack && m_foldersScannedSet.insert(pattern.str()).second)
            m_foldersScanned.push_back(pattern);
        for (const auto& file : FilesOf(pattern, countAndTrack, listedNow)) {
            if (countAndTrack) {
                m_sink->OnFileCount(++m_fileCount);
                SetTarget(40);
            }
            if (!HasListedExtension(file.path))
                continue;
            ++filesOfSize[file.size];
            candidates.push_back(file);
            if (m_stop)
                break;
        }
        if (m_stop)
            break;
    }

    m_seen.clear();
    {
        // The records of the pass go through one open of the file, closed
        // before the list reads it.
        CDuplicateTempDB::Writer writer(m_tempDB);
        // Resets the pointer on every way out, an exception included. Declared after the writer,
        // it is destroyed before it, so m_tempDBWriter never points to a dead writer.
        struct WriterInUse {
            CDuplicateTempDB::Writer*& slot;
            ~WriterInUse() { slot = nullptr; }
        };
        m_tempDBWriter = &writer;
        WriterInUse inUse{m_tempDBWriter};
        for (const auto& candidate : candidates) {
            if (m_stop)
                break;
            // A path as long as MAX_PATH or longer does not fit a record (nor opens
            // on these Windows versions): like an unreadable file, it has no digest.
            if (filesOfSize[candidate.size] < 2 || candidate.path.GetLength() >= MAX_PATH)
                continue;
            const CString digest = m_digest(candidate.path);
            if (digest.IsEmpty())
                continue;
            Content content;
            // content borrows the bytes of this digest and is used only before the next file is
            // digested.
            const bool whole = m_builtInDigest && m_md5.LastWholeContent(content.data, content.size);
            CompareFile(candidate.path, digest, whole ? &content : nullptr);
        }
    }
    m_seen.clear();
    m_heldBytes.clear();
    m_heldTotal = 0;
    // Runs after a stop as well, so the rows show what was recorded until then. The writer's scope
    // has ended by now.
    FillDuplicateList();
}

void CDuplicateFinder::CompareFile(const CString& path, const CString& digest, const Content* content)
{
    // Files with the same digest but different bytes get separate entries here, and so separate
    // groups.
    auto& sameDigest = m_seen[digest.str()];
    for (auto& seen : sameDigest) {
        // A path met twice is not a copy of itself.
        if (seen.path == path || !(content ? SameBytes(seen.path, *content) : SameBytes(seen.path, path)))
            continue;
        // The first file of a content has no group until a copy turns up. For identical A, B and
        // C, B opens group 0 and records B and A; C then joins group 0, and A is not recorded
        // again.
        if (seen.group < 0) {
            // A copy recorded by an earlier pass keeps its group.
            auto recorded = m_recordedGroups.find(seen.path.str());
            if (recorded == m_recordedGroups.end())
                recorded = m_recordedGroups.find(path.str());
            seen.group = recorded != m_recordedGroups.end() ? recorded->second : m_groupCount++;
        }
        WrightInDB(path, digest, seen.group);
        WrightInDB(seen.path, digest, seen.group);
        return;
    }
    // A file unlike every one met before it: the first of its own content.
    sameDigest.push_back({path});
    // The budget holds 128 files of the full 256 KiB. The total grows only when emplace really
    // inserted, so a path already held is not counted twice.
    if (content && content->size <= kHeldFileBytes && m_heldTotal + content->size <= kHeldBytesBudget &&
        m_heldBytes.emplace(path.str(), std::vector<uint8_t>(content->data, content->data + content->size)).second)
        m_heldTotal += content->size;
}

bool CDuplicateFinder::SameBytes(const CString& seen, const Content& content)
{
    const auto held = m_heldBytes.find(seen.str());
    // Held bytes settle the question without opening the file.
    if (held != m_heldBytes.end())
        return held->second.size() == content.size && memcmp(held->second.data(), content.data, content.size) == 0;
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    KernelHandle file(CreateFileW(seen, GENERIC_READ, kShare, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    // A file that cannot be opened or measured counts as different, so it is not recorded as a
    // copy on the strength of its digest alone.
    if (!file || !GetFileSizeEx(file.Get(), &size) || ULONGLONG(size.QuadPart) != content.size)
        return false;
    m_compareA.resize(kCompareChunk);
    for (DWORD offset = 0;;) {
        DWORD read = 0;
        // The file may grow after its size was checked; this bound keeps memcmp within the bytes
        // of content.
        if (!ReadFile(file.Get(), m_compareA.data(), kCompareChunk, &read, nullptr) || read > content.size - offset)
            return false;
        // For 600 KiB the reads give 256, 256, 88 and then 0 KiB. Ending at a smaller offset means
        // the file shrank, so it does not match.
        if (read == 0)
            return offset == content.size;
        if (memcmp(m_compareA.data(), content.data + offset, read) != 0)
            return false;
        offset += read;
    }
}

// Reads both files in step and stops at the first difference. The buffers are members reused from
// call to call, so two comparisons must not run at once on one finder.
bool CDuplicateFinder::SameBytes(const CString& a, const CString& b)
{
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    KernelHandle fileA(CreateFileW(a, GENERIC_READ, kShare, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    KernelHandle fileB(CreateFileW(b, GENERIC_READ, kShare, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!fileA || !fileB || !GetFileSizeEx(fileA.Get(), &sizeA) || !GetFileSizeEx(fileB.Get(), &sizeB) ||
        sizeA.QuadPart != sizeB.QuadPart)
        return false;
    m_compareA.resize(kCompareChunk);
    m_compareB.resize(kCompareChunk);
    for (;;) {
        DWORD readA = 0, readB = 0;
        if (!ReadFile(fileA.Get(), m_compareA.data(), kCompareChunk, &readA, nullptr) ||
            !ReadFile(fileB.Get(), m_compareB.data(), kCompareChunk, &readB, nullptr) || readA != readB)
            return false;
        // Both reads returned nothing, so both files ended together with all bytes equal; two
        // empty files agree at once.
        if (readA == 0)
            return true;
        if (memcmp(m_compareA.data(), m_compareB.data(), readA) != 0)
            return false;
    }
}

void CDuplicateFinder::WrightInDB(const CString& path, const CString& digest, int group)
{
    Guarded({L"CDublicateFileFinding::WrightInDB()"}, [&] {
        // This makes the call harmless when repeated: CompareFile passes the first file of a group
        // again with each further copy.
        if (!m_recordedPaths.insert(path.str()).second)
            return;
        m_recordedGroups[path.str()] = group;
        DUPLICATE_FILE_RECORD record;
        wchar_t fullPath[MAX_PATH] = {};
        const DWORD length = GetFullPathNameW(path, MAX_PATH, fullPath, nullptr);
        // When the buffer is too small, GetFullPathNameW returns the size needed, not a usable
        // path, so the given path is kept.
        record.filePath = length > 0 && length < MAX_PATH ? CString(fullPath) : path;
        record.fileName = record.filePath.Mid(record.filePath.ReverseFind(L'\\') + 1).Left(50);
        WIN32_FILE_ATTRIBUTE_DATA status{};
        // If the attributes cannot be read, the record is still written, with date and size empty.
        if (GetFileAttributesExW(path, GetFileExInfoStandard, &status)) {
            record.creationDate = CTime(status.ftCreationTime).Format(L"%A, %B %d, %Y");
            record.fileSize.Format(L"%llu bytes",
                                   (static_cast<ULONGLONG>(status.nFileSizeHigh) << 32) | status.nFileSizeLow);
        }
        record.md5 = digest;
        m_sink->OnDuplicateCount(++m_duplicateCount);
        if (m_tempDBWriter)
            m_tempDBWriter->Append(record);
        else
            m_tempDB.Append(record);
    });
}

void CDuplicateFinder::FillDuplicateList()
{
    SetTarget(50);
    m_rows.clear();
    for (auto& record : m_tempDB.ReadAll()) {
        // The group is looked up before the record is moved into the row, as the move may empty
        // its path. -1 marks a path absent from the map.
        const auto group = m_recordedGroups.find(record.filePath.str());
        m_rows.push_back({std::move(record), group != m_recordedGroups.end() ? group->second : -1, false});
    }
}

void CDuplicateFinder::SortDuplicateList()
{
    if (m_stop)
        return;
    // Digests are compared without regard to case, and a stable sort keeps rows of equal digest in
    // the order they were recorded.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const DUPLICATE_ROW& a, const DUPLICATE_ROW& b) {
        return a.record.md5.CompareNoCase(b.record.md5) < 0;
    });
}

void CDuplicateFinder::CheckDuplicateRows()
{
    SetCopiesTicked(true);
}

void CDuplicateFinder::SetCopiesTicked(bool ticked)
{
    // A set is used because rows of one group need not be neighbours when different contents share
    // a digest. For groups 0, 0, 1, 0 the second and fourth rows change; the first row of each
    // group keeps the tick it had.
    std::set<int> groupsSeen;
    for (auto& row : m_rows) {
        if (!groupsSeen.insert(row.group).second)
            row.ticked = ticked;
    }
}
