/*
 * Implements small pages that talk to the scanner and list what was sent and received. A click
 * reaches OnStart through OnCmdMsg; OnStart sends the request named in the page's Description and
 * writes a line with Note. The scanner's answers arrive in OnScannerRecord, where a derived page
 * decodes its own record type, notes the result and, at the end of long work, calls WorkDone. The
 * done event and the stop flag are the state a page shows to the outside. OnInitDialog must have
 * run before Note can tell the user-interface thread from others.
 */
#include "suite/frame/StandInPages.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/foundation/SuiteUiContext.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace suite {

namespace {

// Copies the bytes out instead of casting the pointer, since a byte buffer need not be aligned for
// Record. The length is not known here: the caller must pass at least sizeof(Record) bytes.
template <class Record>
Record Read(const BYTE* bytes)
{
    Record record;
    std::memcpy(&record, bytes, sizeof(record));
    return record;
}

// The code is the first four bytes of a record, so it can be read without knowing the record's
// type.
int32_t CodeOf(const BYTE* record) { return Read<int32_t>(record); }

std::wstring Number(long long value)
{
    // Room enough: the longest 64-bit value takes 20 characters with its sign, plus the
    // terminator.
    wchar_t text[32];
    std::swprintf(text, 32, L"%lld", value);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CStandInPage, CPageDialog)
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CStandInPage::CStandInPage(const Description& description) : m_description(description)
{
    // Auto-reset and created signalled: a page that has started nothing counts as done, and one
    // successful wait takes the signal.
    if (m_description.hasDoneEvent)
        m_doneEvent.Reset(::CreateEventW(nullptr, FALSE, TRUE, nullptr));
}

CStandInPage::~CStandInPage()
{
    // Destroying the window sends it messages, so this happens while the page's members still
    // exist.
    if (m_hWnd)
        DestroyWindow();
    m_doneEvent.Close();
}

BOOL CStandInPage::OnInitDialog()
{
    CPageDialog::OnInitDialog();
    // Until this is set it is 0, which is no thread's id, so Note would mark its line as coming
    // from another thread.
    m_uiThread = ::GetCurrentThreadId();
    if (!m_description.startRequest)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PAGE_START), FALSE);
    return TRUE;
}

// The two buttons are handled here instead of in the message map. Stop goes through the virtual
// OnBnClickedBtnStop, so the registry page's override runs; other commands go on to the base
// class.
BOOL CStandInPage::OnCmdMsg(UINT id, UINT code, void* extra)
{
    if (code == BN_CLICKED && id == IDC_PAGE_START) {
        OnStart();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_PAGE_STOP) {
        OnBnClickedBtnStop();
        return TRUE;
    }
    return CPageDialog::OnCmdMsg(id, code, extra);
}

void CStandInPage::OnPaint()
{
    PAINTSTRUCT paint;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    HBRUSH background = ::CreateSolidBrush(UiContext().Colour(SuiteColour::UiMiddleBg));
    ::FillRect(dc, &paint.rcPaint, background);
    ::DeleteObject(background);
    ::EndPaint(m_hWnd, &paint);
}

void CStandInPage::OnSize(UINT type, int cx, int cy)
{
    Default();
    // A minimised window reports no useful client size, and the controls would shrink to nothing.
    if (type == SIZE_MINIMIZED)
        return;
    // The title and the list of records span the page inside the margin the
    // template gives them on the left; the list reaches down to that margin
    // above the bottom. The buttons keep their places.
    for (const int id : {IDC_PAGE_TITLE, IDC_PAGE_RECORDS}) {
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (!control)
            continue;
        // The rectangle comes in screen coordinates and is mapped to the page's client area,
        // because margin and top are measured from the page's own corner.
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        const int margin = rect.left, top = rect.top;
        // With cx 400 and a left edge at 10 the width is 380. With cy 300 and a top at 60 the list
        // gets 230. The clamp to 0 covers a page smaller than its margins.
        const int width = std::max(0, cx - 2 * margin);
        const int height = id == IDC_PAGE_RECORDS ? std::max(0, cy - top - margin) : int(rect.bottom - top);
        ::SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CStandInPage::RefreshStrings()
{
    const std::wstring title = TheArdentisApp().GetString(m_description.titleKey);
    // A text missing from the language file shows as its key, so the title is not left blank.
    SetDlgItemText(IDC_PAGE_TITLE, title.empty() ? m_description.titleKey : title.c_str());
}

// Sends the start request in the record type that belongs to its code; a code without a branch of
// its own goes out as its bare four bytes. The outcome is noted either way, for example "sent 900"
// or "not sent 900".
void CStandInPage::OnStart()
{
    const int32_t request = m_description.startRequest;
    bool sent = false;
    if (request == kStartRegistryScan) {
        RCPipeRecord scan{};
        scan.code = request;
        std::memset(scan.categoryMask, 0xFF, sizeof(scan.categoryMask));
        sent = TheArdentisApp().SendToScanner(&scan, sizeof(scan));
    } else if (request == kAnalyzeHives) {
        DefragmenterRecord analyse{};
        analyse.code = request;
        analyse.sizeBeforeKb = 1;
        sent = TheArdentisApp().SendToScanner(&analyse, sizeof(analyse));
    } else if (request == kOptimizeNetwork) {
        InternetOptimizerRecord optimise{};
        optimise.code = request;
        // Sets the ten lowest bits, 1023 in decimal.
        optimise.optionBits = 0x3FF;
        // The length is written out instead of taken from sizeof, so a change to the record's
        // layout has to be matched here.
        sent = TheArdentisApp().SendToScanner(&optimise, 7);
    } else if (request) {
        sent = TheArdentisApp().SendToScanner(&request, sizeof(request));
    }
    // A failed send leaves the event signalled, so nobody waits for work that never began.
    // Resetting after the send loses no signal: answers are handled on this same thread, so
    // WorkDone cannot run in between.
    if (sent && m_doneEvent)
        ::ResetEvent(m_doneEvent.Get());
    Note(std::wstring(sent ? L"sent " : L"not sent ") + Number(request));
}

void CStandInPage::OnScannerRecord(const BYTE* record) { Note(Number(CodeOf(record))); }

BOOL CStandInPage::OnBnClickedBtnStop()
{
    SetStopFlag(true);
    return TRUE;
}

void CStandInPage::Note(const std::wstring& line)
{
    // A record handled on any other thread would say so.
    m_records += line;
    m_records += ::GetCurrentThreadId() == m_uiThread ? L" (UI thread)\r\n" : L" (other thread)\r\n";
    // The control gets the whole accumulated text again, so it always matches m_records.
    SetDlgItemText(IDC_PAGE_RECORDS, m_records.c_str());
}

// Does nothing for a page described without a done event.
void CStandInPage::WorkDone()
{
    if (m_doneEvent)
        ::SetEvent(m_doneEvent.Get());
}

namespace standin {

CRegistryCleaner::CRegistryCleaner()
    : CStandInPage({ID_PAGE_REGISTRY_SCAN, L"IDS_TAB_CHL_REG_SCAN", kStartRegistryScan, true})
{
    TheArdentisApp().CreateFonts();
}

// One code carries two kinds of news: a category from 0 to 17 is a found entry, and -1 is
// progress, whose value travels in entryKind. Category 3 gives "902 found 3" and the key; category
// -1 with entryKind 5 gives "902 progress 5". Other categories are ignored.
void CRegistryCleaner::OnScannerRecord(const BYTE* bytes)
{
    const auto record = Read<RCPipeRecord>(bytes);
    if (record.code == kRegistryEntryFound && record.categoryId >= 0 && record.categoryId <= 17) {
        Note(L"902 found " + Number(record.categoryId) + L" " + std::wstring(record.key));
    } else if (record.code == kRegistryEntryFound && record.categoryId == -1) {
        Note(L"902 progress " + Number(record.entryKind));
    } else if (record.code == kRegistryScanFinished) {
        Note(L"906 finished");
        WorkDone();
    }
}

// The flag is set before the request goes out, so it holds even when the send fails. The result is
// that of the send, which OnCmdMsg does not look at.
BOOL CRegistryCleaner::OnBnClickedBtnStop()
{
    SetStopFlag(true);
    RCPipeRecord stop{};
    stop.code = kStopRegistryScan;
    return TheArdentisApp().SendToScanner(&stop, sizeof(stop));
}

CRCRecoverDlg::CRCRecoverDlg() : CStandInPage({ID_PAGE_RECOVER, L"IDS_TAB_CHL_REG_RECOVER", 0, true}) {}

// The request has the same code as the entries that answer it: 2001 goes out, a 2001 comes back
// for an entry, and 2003 ends the list.
CRCIgnoreListDlg::CRCIgnoreListDlg()
    : CStandInPage({ID_PAGE_IGNORE_LIST, L"IDS_TAB_CHL_REG_IGNORLIST", kIgnoreListEntry, true})
{
}

void CRCIgnoreListDlg::OnScannerRecord(const BYTE* bytes)
{
    const auto record = Read<RCPipeRecord>(bytes);
    if (record.code == kIgnoreListEntry) {
        Note(L"2001 ignored " + std::wstring(record.key));
    } else if (record.code == kIgnoreListComplete) {
        Note(L"2003 complete");
        WorkDone();
    }
}

CRegDefrag::CRegDefrag() : CStandInPage({ID_PAGE_DEFRAG, L"IDS_TAB_CHL_REG_DEFRAG", kAnalyzeHives, false}) {}

// The order of the branches matters: the last one names the two result codes again and is reached
// with them when result is 0. So 1003 with a result gives "1003 analysed" and the sizes, and
// without one "1003 failed".
void CRegDefrag::OnScannerRecord(const BYTE* bytes)
{
    const auto record = Read<DefragmenterRecord>(bytes);
    const std::wstring sizes = Number(record.sizeBeforeKb) + L" KB -> " + Number(record.sizeAfterKb) + L" KB";
    if (record.code == kAnalyzeResult && record.result)
        Note(L"1003 analysed " + sizes);
    else if (record.code == kDefragmentResult && record.result)
        Note(L"1004 defragmented " + sizes + L", restart asked");
    else if (record.code == kDefragmenterFailed || record.code == kAnalyzeResult || record.code == kDefragmentResult)
        Note(Number(record.code) + L" failed");
}

CRamOptimizerDlg::CRamOptimizerDlg() : CStandInPage({IDD_RAM_OPTIMIZER, L"IDS_TAB_CHL_RAM_OPTIM", 0, true}) {}

CInternetOptimizerDlg::CInternetOptimizerDlg()
    : CStandInPage({IDD_INTERNET_OPTIMIZER, L"IDS_TAB_CHL_INTERNET_OPTIM", kOptimizeNetwork, false})
{
}

// A result of 1 reads as done and any other value as nothing to do, so 702 with result 1 gives
// "702 done".
void CInternetOptimizerDlg::OnScannerRecord(const BYTE* bytes)
{
    const auto record = Read<InternetOptimizerRecord>(bytes);
    if (record.code == kOptimizeNetworkResult || record.code == kRollBackNetworkResult)
        Note(Number(record.code) + (record.result == 1 ? L" done" : L" nothing to do"));
}

CPrivacyGuardDlg::CPrivacyGuardDlg()
    : CStandInPage({ID_PAGE_PRIVACY_GUARD, L"IDS_TAB_CHL_TRACK_CLEANER", 0, true})
{
}

CPrivacySecureDel::CPrivacySecureDel()
    : CStandInPage({ID_PAGE_SECURE_DELETE, L"IDS_TAB_CHL_SECURE_DELETE", 0, false})
{
}

CVirtualKeyboard::CVirtualKeyboard()
    : CStandInPage({IDD_VIRTUAL_KEYBOARD, L"IDS_TAB_PAR_VIRTUAL_KEYBOARD", 0, false})
{
}

CComnSchedulerDlg::CComnSchedulerDlg() : CStandInPage({ID_PAGE_SCHEDULER, L"IDS_TAB_CHL_SCHEDULAR", 0, false}) {}

CBlockedCompDlg::CBlockedCompDlg() : CStandInPage({ID_PAGE_BLOCKED, L"IDS_IF_TCPIP_LIST_Col1", 0, false}) {}

} // namespace standin

// The page is allocated with new and has no window until CreatePage. The command chosen here and
// the dialog id in the page's Description are separate constants, so a new page needs both.
CModulePage* MakeStandInPage(UINT command)
{
    using namespace standin;
    switch (command) {
    case ID_PAGE_REGISTRY_SCAN: return new CRegistryCleaner;
    case ID_PAGE_RECOVER: return new CRCRecoverDlg;
    case ID_PAGE_IGNORE_LIST: return new CRCIgnoreListDlg;
    case ID_PAGE_PRIVACY_GUARD: return new CPrivacyGuardDlg;
    case ID_PAGE_INTERNET: return new CInternetOptimizerDlg;
    case ID_PAGE_DEFRAG: return new CRegDefrag;
    case ID_PAGE_RAM: return new CRamOptimizerDlg;
    case ID_PAGE_SECURE_DELETE: return new CPrivacySecureDel;
    case ID_PAGE_SCHEDULER: return new CComnSchedulerDlg;
    case ID_PAGE_BLOCKED: return new CBlockedCompDlg;
    case ID_PAGE_VIRTUAL_KEYBOARD: return new CVirtualKeyboard;
    default: return nullptr;
    }
}

} // namespace suite
