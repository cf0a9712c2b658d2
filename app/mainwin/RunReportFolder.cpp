/*
 * Names, groups, sorts, trims and deletes the report files of a folder. RunsOf is the centre: it
 * gathers the files, joins the two parts of a run under one key and sorts the result, and both
 * trimming and listing walk that order. The date comes from the file name, not from the file's
 * time stamps, so copying a report does not change its age. No state is kept between calls; each
 * one searches the folder again.
 */
#include "app/mainwin/RunReportFolder.h"
#include "foundation/handles/FindHandle.h"
#include <algorithm>

namespace {

CString FolderPart(const CString& path)
{
    // The closing backslash is kept, so a name can be appended directly; a path without one gives
    // an empty folder.
    const int slash = path.ReverseFind(L'\\');
    return slash < 0 ? CString() : path.Left(slash + 1);
}

CString NamePart(const CString& path)
{
    // Without a backslash ReverseFind gives -1, and Mid(0) returns the whole string.
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

// Calls visit with the name of every file (not "." and "..", no folder) that
// a search for pattern finds.
template <class Visit>
void ForEachFile(const CString& pattern, Visit&& visit)
{
    WIN32_FIND_DATAW data = {};
    FindHandle find(FindFirstFileW(pattern, &data));
    if (!find)
        return;
    // FindFirstFileW has already filled data with the first match, so visit runs before
    // FindNextFileW. "." and ".." carry the directory attribute and drop out with the folders.
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            visit(data.cFileName);
    } while (FindNextFileW(find.Get(), &data));
}

// The files of a folder (full paths).
std::vector<CString> FilesOf(const CString& folder)
{
    // The names are collected in full before anything is deleted, so no search is open on the
    // folder while its files go.
    std::vector<CString> files;
    ForEachFile(folder + L"\\*.*", [&](LPCWSTR name) { files.push_back(folder + L"\\" + name); });
    return files;
}

struct Run {
    ULONGLONG stamp;
    CString name;                 // the run's 19-character name, or the whole file name
    std::vector<CString> files;   // its parts that are there
};

std::vector<Run> RunsOf(const CString& folder, bool companions)
{
    std::vector<Run> runs;
    for (const CString& file : FilesOf(folder)) {
        const CString name = NamePart(file);
        const ULONGLONG stamp = RunStampOf(name);
        // A part is exactly 19 characters, or 19 followed by "_PC" in any case.
        // "05-03-2021_14-07-09.txt" has a valid stamp but is no part, so it stands alone under its
        // full name with stamp 0.
        const bool isPart = companions && stamp != 0 &&
                            (name.GetLength() == kRunNameLength ||
                             name.Mid(kRunNameLength).CompareNoCase(kPrivacyPartSuffix) == 0);
        const CString key = isPart ? name.Left(kRunNameLength) : name;
        auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.name == key; });
        if (run == runs.end())
            runs.push_back({isPart ? stamp : 0, key, {file}});
        else
            run->files.push_back(file);
    }
    // Stamp 0 sorts before any real run; equal stamps are ordered by name without regard to case.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.name.CompareNoCase(b.name) < 0;
    });
    return runs;
}

} // namespace

CString RunReportFileName(const CString& folder, const SYSTEMTIME& t)
{
    CString name;
    // 5 March 2021, 14:07:09 gives "05-03-2021_14-07-09". The zero padding keeps the name at 19
    // characters, the length and shape RunStampOf expects.
    name.Format(L"%s\\%02d-%02d-%d_%02d-%02d-%02d", (LPCWSTR)folder, t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute,
                t.wSecond);
    return name;
}

bool IsPrivacyPart(const CString& path)
{
    const CString name = NamePart(path);
    return name.GetLength() > kRunNameLength && name.Mid(kRunNameLength).CompareNoCase(kPrivacyPartSuffix) == 0;
}

CString RegistryPartOf(const CString& runFile)
{
    // Cutting at 19 characters drops a "_PC" ending and leaves a plain run name as it is, so
    // either part can be passed in.
    return FolderPart(runFile) + NamePart(runFile).Left(kRunNameLength);
}

CString PrivacyPartOf(const CString& runFile)
{
    return RegistryPartOf(runFile) + kPrivacyPartSuffix;
}

ULONGLONG RunStampOf(const CString& fileName)
{
    const CString name = NamePart(fileName);
    if (name.GetLength() < kRunNameLength)
        return 0;
    // DD-MM-YYYY_HH-MM-SS
    static const wchar_t kShape[] = L"00-00-0000_00-00-00";
    // Digits are required where the shape has 0, and the exact separator elsewhere. Only the shape
    // is tested: a month of 13 passes.
    for (int i = 0; i < kRunNameLength; ++i) {
        const wchar_t c = name[i];
        if (kShape[i] == L'0' ? !iswdigit(c) : c != kShape[i])
            return 0;
    }
    auto number = [&](int at, int length) { return ULONGLONG(_wtoi(name.Mid(at, length))); };
    const ULONGLONG day = number(0, 2), month = number(3, 2), year = number(6, 4);
    const ULONGLONG hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // Each step shifts two decimal digits: "05-03-2021_14-07-09" becomes 20210305140709. Year
    // first makes numeric order the order of time; the value needs 64 bits.
    return ((((year * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

int FileCountForDelete(const CString& pattern)
{
    int count = 0;
    ForEachFile(pattern, [&](LPCWSTR) { ++count; });
    return count;
}

void TrimReportFolder(const CString& folder, int limit, bool companions)
{
    // The count covers every file, "_PC" parts included, so the limit is in files and not in runs.
    int count = FileCountForDelete(folder + L"\\*.*");
    for (const Run& run : RunsOf(folder, companions)) {
        if (count <= limit)
            break;
        // The limit is tested between runs only, so a run is not split: with 101 files and a limit
        // of 100, an oldest run of two parts leaves 99. A file that cannot be deleted stays
        // counted, and the loop goes on to newer runs.
        for (const CString& file : run.files)
            if (DeleteFileW(file))
                --count;
    }
}

std::vector<CString> ListReportFolder(const CString& folder, bool companions)
{
    std::vector<CString> listed;
    for (const Run& run : RunsOf(folder, companions))
        for (const CString& file : run.files)
            if (!companions || !IsPrivacyPart(file))
                listed.push_back(file);
    return listed;
}

void DeleteRunReport(const CString& runFile)
{
    DeleteFileW(runFile);
    // A "_PC" file passed in goes alone; its registry part stays.
    if (!IsPrivacyPart(runFile))
        DeleteFileW(PrivacyPartOf(runFile));
}
