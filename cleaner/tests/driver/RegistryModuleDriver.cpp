// RegistryModuleDriver.exe: runs the registry module of Veltrix.exe without
// its windows, for tests and the service's end-to-end checks.
//
//   RegistryModuleDriver.exe scan
//   RegistryModuleDriver.exe ignored
//   RegistryModuleDriver.exe clean [--link none] [--link-timeout <ms>] [--stop-on <text>]
//
// ignored lists the stored ignore entries the scan driver shows (the
// administrator's only to an administrator); scan runs the registry run's
// Scan over the stored ScanOptions; clean runs it and then its Clean on what
// it found, through the service link when the
// user has no administrator rights on Vista or later ("--link none": a link
// never opened; "--link-timeout": the link's short and long time-outs;
// "--stop-on": the user presses Stop when the run reports the text).
// Output, one tab-separated UTF-8 line per record, control characters as \xHH:
//   PROGRESS <text>     each status text the run reports
//   COUNT <text>        each count text the run reports
//   FOUND <id> <kind> <child> <key> <value> <data>   the found list after the scan
//   IGNORED <id> <kind> <admin> <key> <value> <data>   the ignored list
//   SCANNED <found count>
//   REMAINING (as FOUND)   what the clean left in the list
//   CLEANED <deleted> <not deleted>
// Exit code: 0 done; 1 the scan failed or was not recorded, or an entry was not removed; 2 wrong
// arguments.
#include "cleaner/FoundEntries.h"
#include "cleaner/RegistryRun.h"
#include "cleaner/ServiceRemover.h"
#include "classlib/Wnd.h"
#include "foundation/ConsoleOutput.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/ConsoleOutput.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include <cwchar>
#include <cstdlib>
#include <string>

namespace {

// The status text at which the driver stops the run, as the Stop button does.
std::wstring g_stopOnText;

// Prints every text the run reports, tagged, and stops the run at the text
// of --stop-on.
class PrintingSink : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        PrintLine({line == RunLine::Status ? L"PROGRESS" : L"COUNT", text});
        if (m_pRun && !g_stopOnText.empty() && g_stopOnText == text.GetString())
            m_pRun->RequestStop();
    }
    CRegistryRun* m_pRun = nullptr;
};

void PrintEntries(LPCWSTR tag)
{
    for (const FOUND_ENTRY* entry = g_pFoundEntries; entry; entry = entry->pNext)
        PrintLine({tag, Decimal(entry->nCategoryId), Decimal(entry->nKind), Decimal(entry->nChildFlag), entry->szKey,
                   entry->szValue, entry->szData});
}

struct Arguments {
    bool listIgnored = false;
    bool clean = false;
    bool openLink = true;
    ServiceLinkTimeOuts timeOuts;
};

bool ParseArguments(int count, wchar_t** words, Arguments& arguments)
{
    if (count < 2)
        return false;
    if (wcscmp(words[1], L"ignored") == 0)
        arguments.listIgnored = true;
    else if (wcscmp(words[1], L"clean") == 0)
        arguments.clean = true;
    else if (wcscmp(words[1], L"scan") != 0)
        return false;
    for (int i = 2; i < count; i += 2) {
        if (i + 1 >= count || !arguments.clean)
            return false;
        if (wcscmp(words[i], L"--link") == 0 && wcscmp(words[i + 1], L"none") == 0) {
            arguments.openLink = false;
        } else if (wcscmp(words[i], L"--stop-on") == 0) {
            g_stopOnText = words[i + 1];
        } else if (wcscmp(words[i], L"--link-timeout") == 0) {
            DWORD ms = wcstoul(words[i + 1], nullptr, 10);
            if (!ms)
                return false;
            arguments.timeOuts = ServiceLinkTimeOuts{ms, ms};
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int wmain(int count, wchar_t** words)
{
    Arguments arguments;
    if (!ParseArguments(count, words, arguments)) {
        PrintLine({L"USAGE", L"ignored | scan | clean [--link none] [--link-timeout <ms>] [--stop-on <text>]"});
        return 2;
    }
    RCIPCMgr link(arguments.timeOuts);
    if (arguments.openLink)
        link.Init();
    CLinkRemover remover(link);
    PrintingSink sink;
    CRegistryRun cleaner(&remover, &sink);
    sink.m_pRun = &cleaner;

    if (arguments.listIgnored) {
        cleaner.Scanner().LoadIgnoreRows(nullptr);
        for (const IGNORED_ENTRY* entry = g_pIgnoredEntries; entry; entry = entry->pNext)
            PrintLine({L"IGNORED", Decimal(entry->nCategoryId), Decimal(entry->nKind), Decimal(entry->nSecondFlag),
                       entry->szKey, entry->szValue, entry->szData});
        FreeIgnoredEntries();
        return 0;
    }

    // A scan whose result could not be recorded did not do all it was asked.
    const bool scanned = cleaner.Scan() && cleaner.ScanRecorded();
    PrintEntries(L"FOUND");
    PrintLine({L"SCANNED", Decimal(cleaner.FoundCount())});
    if (!arguments.clean)
        return scanned ? 0 : 1;

    cleaner.Clean();
    PrintEntries(L"REMAINING");
    const RemovalCounts& counts = cleaner.GetRemovalCounts();
    PrintLine({L"CLEANED", Decimal(counts.nDeleted), Decimal(counts.nFailed)});
    const bool allRemoved = scanned && counts.nFailed == 0 && !g_pFoundEntries;
    FreeFoundEntries();
    return allRemoved ? 0 : 1;
}
