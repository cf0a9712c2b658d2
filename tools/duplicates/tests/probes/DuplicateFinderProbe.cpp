// The duplicate finder without its page, for the host-driven tests and the
// benchmark. Its DuplicateTempDB and report folder lie beside it.
//   DuplicateFinderProbe search <folder> [excluded folder ...]
//   DuplicateFinderProbe clean <yes|no> <folder> [excluded folder ...]
//   DuplicateFinderProbe phases <folder>   (the time of the walk and of the comparison)
// search prints one ROW per duplicate (group, ticked, digest, path) and
// COUNTS; clean then ticks as the search does, cleans (answering the question
// for drives without a Recycle Bin with yes or no, each question printed as
// ASKED), and prints CLEANED, NOTCLEANED, REPORT and the rows LEFT after.
#include "foundation/sysinfo/CPUInfo.h"
#include "tools/duplicates/DuplicateCleaner.h"
#include "tools/duplicates/DuplicateReportFile.h"
#include <cstdio>
#include <string>

namespace {

void Print(const char* tag, const CString& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    std::printf("%s\t%s\n", tag, utf8.c_str());
}

void PrintRows(const char* tag, CDuplicateFinder& finder)
{
    for (const auto& row : finder.Rows()) {
        CString line;
        line.Format(L"%d\t%d\t%s\t%s", row.group, row.ticked ? 1 : 0, row.record.md5.GetString(),
                    row.record.filePath.GetString());
        Print(tag, line);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const CString command = argc > 1 ? argv[1] : L"";
    if (command == L"phases" && argc > 2) {
        CCPUInfo info;
        CDuplicateFinder finder(info.GetInstallPath());
        finder.PrepareSearch({L"Local Disk (C:)"});
        const DWORD start = GetTickCount();
        finder.CollectFolders(CString(argv[2]) + L"\\*.*");
        const DWORD walked = GetTickCount();
        finder.FindDuplicateFiles();
        std::printf("PHASES\twalk %lu ms\tcompare %lu ms\n", walked - start, GetTickCount() - walked);
        return 0;
    }
    const bool clean = command == L"clean";
    const int folderArg = clean ? 3 : 2;
    if ((command != L"search" && !clean) || argc <= folderArg)
        return 2;
    const bool answer = clean && CString(argv[2]) == L"yes";

    DUPLICATE_SEARCH_REQUEST request;
    request.mode = DuplicateSourceMode::BrowsedFolder;
    request.folder = argv[folderArg];
    for (int i = folderArg + 1; i < argc; ++i)
        request.excludeRows.push_back(argv[i]);

    CCPUInfo info;
    const CString programFolder = info.GetInstallPath();
    CDuplicateFinder finder(programFolder);
    finder.PrepareSearch({L"Local Disk (C:)"});
    const DWORD start = GetTickCount();
    const auto outcome = finder.FindDublicateFiles(request);
    CString line;
    line.Format(L"%d\t%lu ms", static_cast<int>(outcome), GetTickCount() - start);
    Print("OUTCOME", line);
    PrintRows("ROW", finder);
    line.Format(L"%d\t%d\t%d", finder.FileCount(), finder.DuplicateCount(), finder.FolderCount());
    Print("COUNTS", line);
    std::fflush(stdout);
    if (!clean)
        return outcome == DuplicateSearchOutcome::Searched ? 0 : 1;

    CDuplicateCleaner cleaner(finder, programFolder, [&](const CString& path) {
        Print("ASKED", path);
        return answer;
    });
    cleaner.PrepareClean(CTime::GetCurrentTime());
    const auto result = cleaner.CleanDublicateFiles();
    for (const auto& path : result.cleaned)
        Print("CLEANED", path);
    for (const auto& path : result.notCleaned)
        Print("NOTCLEANED", path);
    Print("REPORT", CDuplicateReportFile::CurrentReportPath());
    PrintRows("LEFT", finder);
    return 0;
}
