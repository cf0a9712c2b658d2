/*
 * Creates the module pages on first use, shows one at a time and hands them the scanner's records.
 * A navigation command reaches its slot in m_slots through OnCmdMsg, and ShowPage fills that slot.
 * A record travels in two steps: the server's callback copies it to the heap and posts the
 * pointer, then the message handler takes the copy back, picks a page and checks the record before
 * delivery. The callback touches no slot. On teardown the server is stopped and the posted records
 * are freed before the pages are deleted.
 */
#include "suite/frame/ChildView.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SystemInfo.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/StandInPages.h"
#include <cstring>
#include <vector>

namespace suite {

namespace {

// A record on its way from a listener thread to the view's thread.
struct PostedRecord {
    std::vector<BYTE> bytes;
    DWORD sender;
    std::shared_ptr<void> hold;   // the server reads no more of the sender's records past its bound
};

// The full path goes in as the application name, so no search path is used and spaces need no
// quotes. A failed start is silent.
void StartKeyboardCompanion()
{
    std::wstring folder = CCPUInfo().GetProgramFilesX86Dir();
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    folder += CProductInfo().GetAppPathProdFolder();
    std::wstring program = folder + L"\\Autoweft.exe";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                         &started)) {
        // The companion runs on its own: its handles are not kept.
        const KernelHandle thread(started.hThread), process(started.hProcess);
    }
}

} // namespace

// The limits rise, so each test needs only its upper bound: 700 goes to the internet page, 950 to
// the registry scan, 2000 to the ignore list. The two confirmations are tested first, because
// their codes lie inside the ranges of other pages.
UINT PageCommandOfRecord(int32_t code)
{
    // The confirmations of the recover page's requests.
    if (code == kRecoverRegistryEntry || code == kRewriteRecoverEntry)
        return ID_PAGE_RECOVER;
    if (code < 700)
        return 0;
    if (code < 900)
        return ID_PAGE_INTERNET;
    if (code < 1000)
        return ID_PAGE_REGISTRY_SCAN;
    if (code < 2000)
        return ID_PAGE_DEFRAG;
    return ID_PAGE_IGNORE_LIST;
}

BEGIN_MESSAGE_MAP(CChildView, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SCANNER_RECORD, &CChildView::OnScannerRecordPosted)
END_MESSAGE_MAP()

CChildView::CChildView()
    : m_slots{{
          {ID_PAGE_REGISTRY_SCAN, nullptr},
          {ID_PAGE_RECOVER, nullptr},
          {ID_PAGE_IGNORE_LIST, nullptr},
          {ID_PAGE_PRIVACY_GUARD, nullptr},
          {ID_PAGE_INTERNET, nullptr},
          {ID_PAGE_DEFRAG, nullptr},
          {ID_PAGE_RAM, nullptr},
          {ID_PAGE_SECURE_DELETE, nullptr},
          {ID_PAGE_SCHEDULER, nullptr},
          {ID_PAGE_BLOCKED, nullptr},
          {ID_PAGE_VIRTUAL_KEYBOARD, nullptr},
      }}
{
}

// After OnDestroy both calls find nothing left to do: the server pointer and the slots are already
// null.
CChildView::~CChildView()
{
    StopServer();
    DeletePages();
}

BOOL CChildView::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                       (HBRUSH)(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CChildView::CreateView(CWnd* frame)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), frame, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The server starts once the window its records are posted to exists.
    m_server = std::make_unique<CKelCommunicatorServer>(
        kScannerEventPipe, [this](const BYTE* record) { OnScannerRecord(record); },
        static_cast<int>(kLibraryEventRecordSize));
    m_server->SetStopWhenDestroyed(true);
    m_server->SetNotifyBrokenPipe(false);
    // A server that does not run is only logged. The view still counts as created, and its pages
    // open without receiving records.
    if (!m_server->Run())
        AddLogEntry(L"_NAMED_PIPE_SCANNER_TO_UI: Create NamedPipe Communication Failed!");
    return TRUE;
}

void CChildView::OnSize(UINT type, int cx, int cy)
{
    Default();
    // Each page fills the view.
    for (Slot& slot : m_slots)
        if (slot.page)
            slot.page->MoveWindow(0, 0, cx, cy, TRUE);
}

void CChildView::OnPaint()
{
    // Nothing is drawn here, but the area must be marked valid or Windows would send WM_PAINT
    // without end.
    ValidateRect(nullptr);
}

CChildView::Slot* CChildView::SlotOf(UINT command)
{
    for (Slot& slot : m_slots)
        if (slot.command == command)
            return &slot;
    return nullptr;
}

const CChildView::Slot* CChildView::SlotOf(UINT command) const
{
    return const_cast<CChildView*>(this)->SlotOf(command);
}

CModulePage* CChildView::Page(UINT command) const
{
    const Slot* slot = SlotOf(command);
    return slot ? slot->page : nullptr;
}

BOOL CChildView::OnCmdMsg(UINT id, UINT code, void* extra)
{
    // Code 0 is the command itself; other notification codes go to the base class. The command
    // counts as handled even when its page could not be made.
    if (code == 0) {
        if (Slot* slot = SlotOf(id)) {
            ShowPage(*slot);
            if (id == ID_PAGE_VIRTUAL_KEYBOARD)
                StartKeyboardCompanion();
            return TRUE;
        }
    }
    return CWnd::OnCmdMsg(id, code, extra);
}

void CChildView::ShowPage(Slot& slot)
{
    if (!slot.page) {
        const ModulePageFactory make = RegisteredModulePage(slot.command);
        CModulePage* page = make ? make() : MakeStandInPage(slot.command);
        if (!page)
            return;
        // The slot is filled only after the page's window exists, so sizing and record delivery
        // never meet a half-made page. After a failure the slot stays null, the page shown before
        // stays visible, and the next command tries again.
        if (!page->CreatePage(this)) {
            delete page;
            return;
        }
        slot.page = page;
    }
    for (Slot& other : m_slots)
        if (other.page)
            other.page->ShowWindow(SW_HIDE);
    slot.page->RefreshStrings();
    // A page made after the last WM_SIZE has not been given a size yet, so it is fitted to the
    // view at every showing.
    CRect client;
    GetClientRect(&client);
    slot.page->MoveWindow(&client);
    slot.page->ShowWindow(SW_SHOW);
}

void CChildView::OnScannerRecord(const BYTE* record)
{
    if (!record)
        return;
    auto posted = std::make_unique<PostedRecord>();
    posted->bytes.assign(record, record + kLibraryEventRecordSize);
    // The sender's id travels with the copy because the check against the outstanding requests
    // runs later, on the view's thread.
    posted->sender = CKelCommunicatorServer::CallingClientProcessId();
    posted->hold = CKelCommunicatorServer::HoldRecord();
    // The message owns the copy only once it is posted; if posting fails, the unique_ptr still
    // frees it.
    if (::PostMessageW(m_hWnd, WM_SCANNER_RECORD, 0, reinterpret_cast<LPARAM>(posted.get())))
        posted.release();
}

LRESULT CChildView::OnScannerRecordPosted(WPARAM, LPARAM lParam)
{
    // Ownership is taken back first, so every return below frees the record and its hold.
    std::unique_ptr<PostedRecord> posted(reinterpret_cast<PostedRecord*>(lParam));
    int32_t code = 0;
    std::memcpy(&code, posted->bytes.data(), 4);
    UINT command = PageCommandOfRecord(code);
    CModulePage* scanPage = Page(ID_PAGE_REGISTRY_SCAN);
    // While the registry scan page awaits a listing, these two codes go to it, whichever page
    // their range names.
    if ((code == kIgnoreListEntry || code == kIgnoreListComplete) && scanPage && scanPage->AwaitsIgnoreListing())
        command = ID_PAGE_REGISTRY_SCAN;
    CModulePage* page = command ? Page(command) : nullptr;
    if (!page)
        return 0;  // below 700, or for a page never opened
    wchar_t text[32];
    wsprintfW(text, L"%d", code);
    // Asked only once a page is found, so a record without a page never reaches the request list.
    if (!TheArdentisApp().Requests().Accept(code, posted->sender)) {
        AddLogEntry(L"Scanner record dropped: %s answers no request of ours", text);
        return 0;
    }
    // The bytes live only until this handler returns; a page has to copy what it wants to keep.
    page->OnScannerRecord(posted->bytes.data());
    return 0;
}

void CChildView::AskPagesToStop()
{
    for (Slot& slot : m_slots)
        if (slot.page)
            slot.page->AskToStop();
}

// Pages never opened count as ended. The frame polls this from its close timer and goes on without
// it after kPageWaitMs.
bool CChildView::AllPagesEnded() const
{
    for (const Slot& slot : m_slots)
        if (slot.page && !slot.page->WorkEnded())
            return false;
    return true;
}

BOOL CChildView::SendExit()
{
    ::OutputDebugStringW(L"\n**** Sending request to Scanner to Exit ***********\n");
    ExitRecord exit{};
    exit.code = kExitRequest;
    return TheArdentisApp().SendToScanner(&exit, sizeof(exit));
}

void CChildView::StopServer()
{
    // The server goes before the queue is emptied; the other way round, a record posted in between
    // would be left behind.
    m_server.reset();
    // Records posted before the stop and not yet served.
    MSG left;
    // A queued message holds a bare pointer, which nobody would free if the window were destroyed
    // with the message still waiting.
    while (m_hWnd && ::PeekMessageW(&left, m_hWnd, WM_SCANNER_RECORD, WM_SCANNER_RECORD, PM_REMOVE))
        delete reinterpret_cast<PostedRecord*>(left.lParam);
}

void CChildView::OnDestroy()
{
    StopServer();
    DeletePages();
    Default();
}

void CChildView::DeletePages()
{
    for (Slot& slot : m_slots) {
        delete slot.page;
        // Cleared so that a second call deletes nothing and Page returns null.
        slot.page = nullptr;
    }
}

} // namespace suite
