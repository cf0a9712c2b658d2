/*
 * Lets the user pick registry categories, has the scanner search them, and works on what it finds.
 * Scan turns the ticked rows into a mask and hands it to the session; answers arrive through
 * OnScannerRecord, which sends found entries to the tree and the answers of delete or ignore runs
 * to m_entriesRun. Whatever ends a scan, be it the scanner's record, a failed start or an
 * unanswered stop, goes through OnScanFinished, which m_scanning lets act once per scan. A stop
 * may come from another thread, so it posts messages instead of touching controls. ShowOptionsView
 * switches between two views sharing one window, and its callers set the control states it leaves
 * open.
 */
#include "suite/modules/regcleaner/RegistryCleaner.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SystemInfo.h"
#include "suite/controls/MessageBox.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/MainFrame.h"
#include "suite/modules/regcleaner/RegistryCategories.h"
#include "suite/modules/regcleaner/RegistryCleanerIds.h"
#include "suite/modules/regcleaner/ScannerRecordText.h"
#include <cstring>
#include <cwchar>

namespace suite::regcleaner {

SUITE_MODULE_PAGE(ID_PAGE_REGISTRY_SCAN, CRegistryCleaner);

namespace {

// Ticks every 10 ms at best while a scan runs. The bar shows that work goes on, not how much is
// done: a sweep of 1000 steps takes ten seconds or more and then starts again.
constexpr UINT_PTR kProgressTimer = 9999;
constexpr UINT_PTR kTreeFitTimer = 1000;
// After a stop, how long the scanner has to end the scan before the page does.
constexpr UINT_PTR kStopWaitTimer = 30001;
constexpr int kProgressRange = 1000;
// The worker could not hand the scan request to the scanner.
constexpr UINT WM_RC_SCAN_NOT_SENT = WM_APP + 0x3A0;
// The scanner was asked to stop the scan (the close path asks from its own thread).
constexpr UINT WM_RC_STOP_SENT = WM_APP + 0x3A1;
// The session's thread ended the scan's start (wParam: how).
constexpr UINT WM_RC_SCAN_START_ENDED = WM_APP + 0x3A2;

constexpr int kButtonWidth = 90, kButtonHeight = 26;
constexpr int kBoxSize = 16, kLineHeight = 16;
// Previous and Next: the size of their pictures.
constexpr int kArrowWidth = 72, kArrowHeight = 22;

// The format must hold exactly one conversion, and it must take an int, as "%d" does.
std::wstring Format(const wchar_t* format, int number)
{
    wchar_t text[512];
    std::swprintf(text, std::size(text), format, number);
    return text;
}

struct Column {
    const wchar_t* key;
    int width;
};

// The index in this table is the column number, both when the columns are made and when their
// titles are set, so new columns must keep the two in step. The last three have width 0: the rows
// carry their texts, but the user does not see them.
const Column kResultColumns[] = {
    {L"IDS_COL_SECTION_EN", 75},       {L"IDS_COL_TYPE_EN", 100},   {L"IDS_LISTHEADER_KEY_EN", 300},
    {L"IDS_LISTHEADER_VALUE_EN", 100}, {L"IDS_COL_INVALID_EN", 100}, {L"IDS_LISTHEADER_DISPNAME_EN", 0},
    {L"IDS_COL_ISCHILD_EN", 0},        {L"IDS_COL_ADMIN_EN", 0},
};

} // namespace

// Records from the scanner do not come through this map but through the OnScannerRecord override.
// The three WM_RC messages bring events from other threads, or from the middle of a handler, back
// as separate calls on the page's thread. Stop goes to OnStopClicked because OnBnClickedBtnStop
// returns a BOOL, and a click handler returns nothing.
BEGIN_MESSAGE_MAP(CRegistryCleaner, CPageDialog)
    ON_WM_CTLCOLOR()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_RC_SCAN_NOT_SENT, &CRegistryCleaner::OnScanNotSent)
    ON_MESSAGE(WM_RC_STOP_SENT, &CRegistryCleaner::OnStopSent)
    ON_MESSAGE(WM_RC_SCAN_START_ENDED, &CRegistryCleaner::OnScanStartEnded)
    ON_BN_CLICKED(IDC_RC_SCAN, &CRegistryCleaner::OnBnClickedBtnScan)
    ON_BN_CLICKED(IDC_RC_STOP, &CRegistryCleaner::OnStopClicked)
    ON_BN_CLICKED(IDC_RC_PREVIOUS, &CRegistryCleaner::OnBnClickedBtnPrev)
    ON_BN_CLICKED(IDC_RC_NEXT, &CRegistryCleaner::OnBnClickedBtnNext)
    ON_BN_CLICKED(IDC_RC_OPTIONS_SELECT_ALL, &CRegistryCleaner::OnBnClickedCheckAll)
    ON_BN_CLICKED(IDC_RC_RESULTS_SELECT_ALL, &CRegistryCleaner::OnBnClickedCheckSelAll)
    ON_BN_CLICKED(IDC_RC_DELETE, &CRegistryCleaner::OnBnClickedBtnDelete)
    ON_BN_CLICKED(IDC_RC_IGNORE, &CRegistryCleaner::OnBnClickedBtnIgnoreEntry)
END_MESSAGE_MAP()

CRegistryCleaner::CRegistryCleaner()
    : m_session([](const RCPipeRecord& request) { return TheArdentisApp().SendToScanner(&request, sizeof(request)); },
                &m_statusLine)
{
    // Auto-reset and signalled from the start: a wait before the first scan returns at once, and
    // each wait that succeeds takes the signal away again.
    m_doneEvent.Reset(::CreateEventW(nullptr, FALSE, TRUE, nullptr));
    CRegistryEntriesRun::Events events;
    // The run reports from its worker, so the step is posted through m_calls and the bar moves on
    // the page's thread.
    events.entryHandled = [this](size_t) { m_calls.Post([this] { m_progress.StepIt(); }); };
    m_entriesRun = std::make_unique<CRegistryEntriesRun>(
        [](const RCPipeRecord& request) { return TheArdentisApp().SendToScanner(&request, sizeof(request)); },
        [](const wchar_t* key) { return TheArdentisApp().GetString(key); }, m_runStop, m_statusLine, events);
    m_tree = std::make_unique<CRCLoomwatchTreeCtrl>(&m_resultsFrame);
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    TheArdentisApp().CreateFonts();
}

// The order matters. The worker uses the page's members, so it is asked to stop and waited for
// before anything is torn down. The window goes next, while the tree object behind its child
// windows still exists. The brushes go last, because OnCtlColor hands them out for as long as the
// window can paint.
CRegistryCleaner::~CRegistryCleaner()
{
    m_runStop.Request();
    WaitForRunWorker();
    if (m_hWnd)
        DestroyWindow();
    m_tree.reset();
    m_doneEvent.Close();
    for (HBRUSH brush : {m_whiteBrush, m_statusBrush})
        if (brush)
            ::DeleteObject(brush);
}

BOOL CRegistryCleaner::CreatePage(CWnd* view) { return Create(IDD_REGISTRY_CLEANER, view); }

std::wstring CRegistryCleaner::Text(const wchar_t* key) const { return TheArdentisApp().GetString(key); }

// A control that is not there, or a page without a window, makes this do nothing, so callers need
// not check first.
void CRegistryCleaner::Show(UINT id, bool shown)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void CRegistryCleaner::Enable(UINT id, bool enabled)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(control, enabled);
}

void CRegistryCleaner::SetStatus(const std::wstring& text) { SetDlgItemText(IDC_RC_STATUS, text.c_str()); }

void CRegistryCleaner::EnableNavigation(bool enable)
{
    // The page is a child of the view, the view of the frame.
    HWND view = ::GetParent(m_hWnd);
    // FromHandlePermanent finds only an object that is already attached to the window. A temporary
    // wrapper, as FromHandle may return, would never pass the cast to CMainFrame. If either step
    // gives null, navigation stays as it is.
    CWnd* frame = view ? CWnd::FromHandlePermanent(::GetParent(view)) : nullptr;
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(frame))
        mainFrame->EnableOutlookControl(enable);
}

BOOL CRegistryCleaner::OnInitDialog()
{
    CPageDialog::OnInitDialog();
    SuiteGuarded({L"CRegistryCleaner::OnInitDialog"}, [&] {
        m_statusBrush = ::CreateSolidBrush(RGB(255, 255, 255));
        // The controls are attached to their members before any of the calls below, which work
        // through those members.
        m_categoryList.SubclassDlgItem(IDC_RC_CATEGORY_LIST, this);
        m_resultsFrame.SubclassDlgItem(IDC_RC_RESULTS_FRAME, this);
        m_progress.SubclassDlgItem(IDC_RC_PROGRESS, this);
        m_title.SubclassDlgItem(IDC_PAGE_TITLE_STATIC, this);
        m_title.SetTransparentFlag(true);
        SkinButtons();
        m_progress.SetRange32(0, kProgressRange);
        m_progress.SetStep(1);
        m_progress.SetPos(0);
        CheckDlgButton(IDC_RC_RESULTS_SELECT_ALL, BST_CHECKED);
        ShowOptionsView(true);

        m_categoryList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        m_categoryList.InsertColumn(0, L"", LVCFMT_LEFT, 23);
        m_categoryList.InsertColumn(1, Text(L"IDS_TASKDEMO_SCANOPTIONS_EN").c_str(), LVCFMT_LEFT, 300);
        // Rows go in by rising id, so the row number is the category id. GetAllCheckedListItems
        // depends on this and stores row numbers as ids; sorting the list or putting a row in
        // between would make the scan take the wrong categories.
        for (int id = 0; id < kListedCategoryCount; ++id) {
            const int row = m_categoryList.InsertItem(id, L"");
            m_categoryList.SetItemText(row, 1, CategoryOf(id)->name);
            m_categoryList.SetCheck(row, FALSE);
        }
        // The tree was built on m_resultsFrame, which has had a window only since the subclassing
        // above, so this cannot move to the constructor.
        InitResultTree();
        // ShowOptionsView(true) has just shown Next. Before the first scan there are no results to
        // go to, so it is hidden again; Previous shows it later.
        Show(IDC_RC_NEXT, false);
        Show(IDC_RC_CATEGORY_LIST, true);
        Show(IDC_RC_RESULTS_FRAME, false);
        SetTimer(kTreeFitTimer, 1000, nullptr);
    });
    return TRUE;
}

void CRegistryCleaner::SkinButtons()
{
    const HINSTANCE faces = UiContext().resourceLibrary;
    const COLORREF text = UiContext().Colour(SuiteColour::InnerUiButtonText);
    const COLORREF over = UiContext().Colour(SuiteColour::InnerUiButtonOverText);
    const struct {
        CxSkinButton& button;
        UINT id;
    } blue[] = {{m_scan, IDC_RC_SCAN}, {m_stopButton, IDC_RC_STOP}, {m_delete, IDC_RC_DELETE}};
    for (const auto& b : blue) {
        b.button.SubclassDlgItem(b.id, this);
        b.button.SetSkin(faces, IDB_RC_BUTTON_NORMAL, IDB_RC_BUTTON_DOWN, IDB_RC_BUTTON_DOWN, IDB_RC_BUTTON_DISABLED,
                         IDB_RC_BUTTON_FOCUS, IDB_RC_BUTTON_MASK);
        b.button.SetTextColors(text, over, over);
    }
    m_ignore.SubclassDlgItem(IDC_RC_IGNORE, this);
    m_ignore.SetSkin(faces, IDB_RC_IGNORE_NORMAL, IDB_RC_IGNORE_DOWN, IDB_RC_IGNORE_DOWN, IDB_RC_IGNORE_DISABLED,
                     IDB_RC_IGNORE_FOCUS, IDB_RC_IGNORE_MASK);
    m_ignore.SetTextColors(text, over, over);
    // The arrows' pictures come from this module's own resources, while the skins above come from
    // the resource library.
    const HINSTANCE own = UiContext().ownModule;
    m_previous.SubclassDlgItem(IDC_RC_PREVIOUS, this);
    m_previous.LoadBitmaps(own, IDB_RC_PREVIOUS, IDB_RC_PREVIOUS_SELECTED, IDB_RC_PREVIOUS);
    m_next.SubclassDlgItem(IDC_RC_NEXT, this);
    m_next.LoadBitmaps(own, IDB_RC_NEXT, IDB_RC_NEXT_SELECTED, IDB_RC_NEXT);
}

void CRegistryCleaner::InitResultTree()
{
    m_tree->GetTreeCtrl().m_bShowCount = TRUE;
    m_tree->GetTreeCtrl().m_bFirstExactParent = TRUE;
    m_tree->InitializeTreeCtrl();
    // The columns start without titles. SetResultColumnTitles fills them in, so RefreshStrings can
    // use the same path when the texts change.
    for (int column = 0; column < static_cast<int>(std::size(kResultColumns)); ++column)
        m_tree->InsertColumn(column, L"", 0, kResultColumns[column].width);
    SetResultColumnTitles();
    m_tree->ResetScrollBar();
}

void CRegistryCleaner::SetResultColumnTitles()
{
    CNewHeaderCtrl& header = m_tree->GetTreeCtrl().GetHeader();
    // Without a header window there is nothing to title yet; InitResultTree calls this again once
    // the tree has been initialized.
    if (!header.m_hWnd)
        return;
    for (int column = 0; column < static_cast<int>(std::size(kResultColumns)); ++column) {
        const std::wstring title = Text(kResultColumns[column].key);
        HDITEMW item{};
        item.mask = HDI_TEXT;
        // pszText is not const, though HDM_SETITEMW only reads from it. The title must live until
        // SendMessage returns, which the local string does.
        item.pszText = const_cast<wchar_t*>(title.c_str());
        header.SendMessage(HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
    }
}

void CRegistryCleaner::RefreshStrings()
{
    SuiteGuarded({L"CRegistryCleaner::RefreshStrings"}, [&] {
        LVCOLUMNW column{};
        // With LVCF_TEXT alone the message changes the title and leaves the column's width and
        // alignment as they were. It replaces the title OnInitDialog gave the column.
        column.mask = LVCF_TEXT;
        const std::wstring ruleName = Text(L"IDS_RULE_NAME");
        column.pszText = const_cast<wchar_t*>(ruleName.c_str());
        m_categoryList.SendMessage(LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
        SetResultColumnTitles();
        SetDlgItemText(IDC_PAGE_TITLE_STATIC, Text(L"IDS_REG_SCAN").c_str());
        const struct {
            UINT id;
            const wchar_t* key;
        } texts[] = {
            {IDC_RC_PREVIOUS, L"IDS_PRIVIOUS"},
            {IDC_RC_NEXT, L"IDS_NEXT"},
            {IDC_RC_OPTIONS_HEADING, L"IDS_SELECT_OPTIONS_EN"},
            {IDC_RC_OPTIONS_SELECT_ALL_LABEL, L"IDS_SELECTALL_EN"},
            {IDC_RC_RESULTS_SELECT_ALL_LABEL, L"IDS_SELECTALL_EN"},
            {IDC_RC_DELETE, L"IDS_DELETE_EN"},
            {IDC_RC_SCAN, L"IDS_SCAN_BTN"},
            {IDC_RC_STOP, L"IDS_SCAN_STOP_BTN"},
            {IDC_RC_IGNORE, L"IDS_IGNORE_EN"},
        };
        for (const auto& t : texts)
            SetDlgItemText(t.id, Text(t.key).c_str());
        // The fonts are made before their handles are read below. A null handle is skipped, so
        // that control keeps the font it has.
        TheArdentisApp().CreateFonts();
        const SuiteUiContext& ui = UiContext();
        for (const UINT id : {IDC_PAGE_TITLE_STATIC, UINT(IDC_RC_SCAN), UINT(IDC_RC_STOP), UINT(IDC_RC_IGNORE), UINT(IDC_RC_DELETE)})
            if (HWND control = ::GetDlgItem(m_hWnd, id); control && ui.boldDialogFont)
                ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(ui.boldDialogFont), TRUE);
        for (const UINT id : {IDC_RC_PREVIOUS, IDC_RC_NEXT})
            if (HWND control = ::GetDlgItem(m_hWnd, id); control && ui.secondDialogFont)
                ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(ui.secondDialogFont), TRUE);
        SetDlgItemText(IDC_PAGE_TITLE_STATIC, Text(L"IDS_REG_SCAN").c_str());
    });
}

// The two directions are not mirror images. Leaving the options view hides the category list, its
// heading and Scan, but going back does not show them: the caller does, as OnBnClickedBtnPrev
// shows. Delete, Ignore and Previous end up disabled in both cases, which suits a scan that is
// just starting; other callers must enable them afterwards.
void CRegistryCleaner::ShowOptionsView(bool options)
{
    if (!options) {
        Show(IDC_RC_CATEGORY_LIST, false);
        Show(IDC_RC_OPTIONS_HEADING, false);
        Show(IDC_RC_SCAN, false);
    }
    Show(IDC_RC_OPTIONS_SELECT_ALL, options);
    Show(IDC_RC_OPTIONS_SELECT_ALL_LABEL, options);
    Show(IDC_RC_NEXT, options);
    Show(IDC_RC_RESULTS_FRAME, !options);
    Show(IDC_RC_RESULTS_SELECT_ALL, !options);
    Show(IDC_RC_RESULTS_SELECT_ALL_LABEL, !options);
    Show(IDC_RC_PROGRESS, !options);
    Show(IDC_RC_STATUS, !options);
    Show(IDC_RC_STOP, !options);
    Enable(IDC_RC_STOP, !options);
    Show(IDC_RC_DELETE, !options);
    Enable(IDC_RC_DELETE, false);
    Show(IDC_RC_IGNORE, !options);
    Enable(IDC_RC_IGNORE, false);
    Show(IDC_RC_PREVIOUS, !options);
    Enable(IDC_RC_PREVIOUS, false);
    // The tree-list's sideways scroll bar is the page's child, not the placeholder's.
    CScrollBar& bar = m_tree->GetTreeCtrl().GetHorizontalScrollBar();
    // OnInitDialog calls this before the tree is initialized, so the scroll bar may not have a
    // window yet.
    if (options && bar.m_hWnd)
        bar.ShowWindow(SW_HIDE);
    else if (!options)
        m_tree->ResetScrollBar();
}

// ---- the scan ----

void CRegistryCleaner::GetAllCheckedListItems()
{
    SuiteGuarded({L"CRegistryCleaner::GetAllCheckedListItems"}, [&] {
        // Appends without clearing first. OnBnClickedBtnScan empties the vector after using it, or
        // ids from one scan would carry over into the next.
        for (int row = 0; row < kListedCategoryCount; ++row)
            if (m_categoryList.GetCheck(row))
                m_checkedCategories.push_back(row);
    });
}

void CRegistryCleaner::OnBnClickedBtnScan()
{
    GetAllCheckedListItems();
    // With nothing ticked the method leaves before navigation is locked and the done event reset.
    // No scan would follow, so no scan end would come to undo either.
    if (m_checkedCategories.empty()) {
        GetParent()->Invalidate();
        SetStatus(L"");
        m_session.ForgetFound(m_session.FoundCount());
        CMessageBox box;
        box.m_strMessage = Text(L"IDS_SELECT_OPTION_EN").c_str();
        box.DoModal();
        return;
    }
    EnableNavigation(false);
    ShowOptionsView(false);
    // The old rows are dropped here and not in Previous, so Next can still return to them until a
    // new scan starts.
    m_tree->DeleteAllItems();
    // Each scan starts with the stop flag clear: a stop of an earlier scan or
    // run must not end this one.
    m_runStop.Clear();
    // Set before the request goes out: OnScanFinished ignores an end while this is false, and a
    // stop from another thread reads it to tell a scan from a delete or ignore run. The done event
    // is reset along with it, so a waiter now waits for this scan.
    m_scanning = true;
    ::ResetEvent(m_doneEvent.Get());
    GetParent()->Invalidate();
    SetStatus(Text(L"IDS_INITIALIZE_SCANNER_EN"));
    AddLogEntry(std::wstring(76, L'-').c_str(), nullptr, nullptr, 2, 1);
    AddLogEntry(L"Scanning Started", nullptr, nullptr, 2, 1);
    m_progress.SetRange32(0, kProgressRange);
    m_progress.SetStep(1);
    m_progress.SetPos(0);
    // Three bytes hold 24 bits, enough for ids 0-19. With rows 0 and 5 ticked the encoder gets {0,
    // 5}; ids 18 and 19 have no row and so are never passed from here.
    uint8_t mask[3] = {};
    EncodeCategoryMask(m_checkedCategories, mask);
    m_checkedCategories.clear();
    // The ticks are taken off once the mask holds them, so the list comes back empty after
    // Previous unless its select-all box is ticked.
    for (int row = 0; row < kListedCategoryCount; ++row)
        m_categoryList.SetCheck(row, FALSE);
    // The request goes out at once on the session's thread; its outcome comes
    // back here. A scan the scanner never got would never end: the page ends it.
    const HWND page = m_hWnd;
    // The callback captures the window handle and not the page object, because it may run on the
    // session's thread. If the window is gone by then, the post fails and no page member is
    // touched. A refused start is posted too, not handled on the spot: OnScanFinished would
    // otherwise kill the progress timer before the lines below start it, and the bar would keep
    // moving after the end.
    if (!m_session.BeginScan(mask, [page](CRegistryScanSession::Start outcome) {
            ::PostMessageW(page, WM_RC_SCAN_START_ENDED, static_cast<WPARAM>(outcome), 0);
        }))
        PostMessage(WM_RC_SCAN_NOT_SENT);
    SetTimer(kProgressTimer, 10, nullptr);
    SetTimer(kTreeFitTimer, 1000, nullptr);
    Show(IDC_RC_SCAN, false);
    Show(IDC_RC_OPTIONS_SELECT_ALL, false);
}

LRESULT CRegistryCleaner::OnScanStartEnded(WPARAM outcome, LPARAM)
{
    switch (static_cast<CRegistryScanSession::Start>(outcome)) {
    case CRegistryScanSession::Start::Sent:
        // Nothing to do: from here on the scanner's own records carry the scan to its end.
        break;
    case CRegistryScanSession::Start::NotDelivered:
        OnScanNotSent(0, 0);
        break;
    case CRegistryScanSession::Start::StoppedFirst:
        // Stopped before the scanner was asked: no scan ran.
        AddLogEntry(L"The scan was stopped before it started", nullptr, nullptr, 2, 1);
        // The final status text is set after the common end, so it is what the user is left
        // reading.
        OnScanFinished();
        SetStatus(Text(L"IDS_STOPPED_BY_USER_EN"));
        break;
    }
    return 0;
}

LRESULT CRegistryCleaner::OnScanNotSent(WPARAM, LPARAM)
{
    AddLogEntry(L"The scan request did not reach the scanner", nullptr, nullptr, 2, 1);
    OnScanFinished();
    SetStatus(Text(L"IDS_RC_SCANNER_NOT_REACHED_EN"));
    return 0;
}

LRESULT CRegistryCleaner::OnStopSent(WPARAM, LPARAM)
{
    // The timer must be set on the window's own thread for its ticks to reach OnTimer. That is why
    // the stop posts a message here and does not start the timer itself.
    SetTimer(kStopWaitTimer, kAnswerWaitMs, nullptr);
    return 0;
}

void CRegistryCleaner::OnScannerRecord(const BYTE* bytes)
{
    SuiteGuarded({L"CRegistryCleaner::OnScannerRecord"}, [&] {
        RCPipeRecord record;
        // bytes must point to a whole RCPipeRecord. It is copied because a byte pointer gives no
        // promise of the alignment the struct needs.
        std::memcpy(&record, bytes, sizeof(record));
        // These two codes belong to the ignore list, which the run asks for. They go on before the
        // text check below, which is meant for entry records.
        if (record.code == kIgnoreListEntry || record.code == kIgnoreListComplete) {
            m_entriesRun->TakeRecord(bytes);
            return;
        }
        if (record.code == kRegistryScanFinished) {
            OnScanFinished();
            return;
        }
        // Records with other codes are dropped here, before any of their text fields is read.
        if (record.code != kRegistryEntryFound && record.code != kFixRegistryEntry &&
            record.code != kIgnoreRegistryEntry)
            return;
        EntryTexts texts;
        if (!ReadEntryTexts(record, texts)) {
            // AddLogEntry fills %s from strings, so the code is turned into text first.
            wchar_t code[16];
            std::swprintf(code, std::size(code), L"%d", record.code);
            AddLogEntry(L"Scanner record %s refused: a text field has no terminator", code, nullptr, 2, 1);
            return;
        }
        if (record.code == kRegistryEntryFound)
            AddInvalidEntry(record, texts);
        else
            m_entriesRun->TakeRecord(bytes);  // an answer after its run ended is dropped
    });
}

void CRegistryCleaner::AddInvalidEntry(const RCPipeRecord& record, const EntryTexts& texts)
{
    // A record that names a category is dropped while there is no tree to show it in, before the
    // session can count it. One with category id -1 still reaches the session.
    if (record.categoryId != -1 && !m_tree->IsInitialized())
        return;
    // The session counts and logs the entry and shows the scan's status.
    const CRegistryScanSession::Record taken = m_session.TakeRecord(record, texts);
    if (taken == CRegistryScanSession::Record::Found) {
        const RegistryCategory* category = CategoryOf(record.categoryId);
        const wchar_t* name = category ? category->name : L"";
        const int icon = category ? category->icon : -1;
        // Category rows are found by name and made when first needed: the first entry of a
        // category inserts its row, the second finds it and goes under it. An id without a
        // category gets an empty name and icon -1.
        HTREEITEM group = m_tree->FindParentItem(name);
        if (!group)
            group = m_tree->InsertParent(name, record.entryKind);
        if (group && m_tree->GetTreeCtrl().m_hWnd && m_resultsFrame.m_hWnd) {
            m_tree->InsertChild(group, name, texts.key.c_str(), texts.value.c_str(), texts.data.c_str(),
                                texts.name.c_str(), record.firstFlag, record.secondFlag, icon);
            // The category row's item data is overwritten with each entry, so it holds the
            // entryCount of the latest record.
            m_tree->GetTreeCtrl().SetItemData(group, static_cast<DWORD>(record.entryCount));
        }
    }
    // Once the scanner is in the temporary files, Scan is offered again.
    const int current = m_session.CurrentCategory();
    if ((taken == CRegistryScanSession::Record::Found || taken == CRegistryScanSession::Record::Progress) &&
        (current == 18 || current == 19)) {
        Show(IDC_RC_STOP, false);
        Show(IDC_RC_SCAN, true);
    }
}

// Must run on the page's thread, as it works on the controls. It undoes what OnBnClickedBtnScan
// locked and enables the actions on the results.
void CRegistryCleaner::OnScanFinished()
{
    if (!m_scanning)
        return;  // a late end of a scan that was already ended here
    m_scanning = false;
    EnableNavigation(true);
    KillTimer(kProgressTimer);
    m_progress.SetPos(kProgressRange);
    Show(IDC_RC_DELETE, true);
    Enable(IDC_RC_DELETE, true);
    Enable(IDC_RC_IGNORE, true);
    Show(IDC_RC_PREVIOUS, true);
    Enable(IDC_RC_STOP, false);
    Enable(IDC_RC_PREVIOUS, true);
    Show(IDC_RC_NEXT, false);
    // The count is saved before the done event is set. A close path waiting on the event goes on
    // only when the file has been dealt with.
    SaveWormCount();
    ::SetEvent(m_doneEvent.Get());
}

void CRegistryCleaner::SaveWormCount()
{
    const std::wstring folder = ProductFolder();
    if (folder.empty())
        return;
    const std::wstring file = folder + L"setting\\wormcounts.ini";
    ::WritePrivateProfileStringW(L"RegistryCleaner", L"Count", Format(L"%d", m_session.FoundCount()).c_str(), file.c_str());
}

std::wstring CRegistryCleaner::ProductFolder()
{
    // The product key's AppFolder; without it, the library's own folder (a
    // bare "setting\..." would be taken from the current folder).
    CSystemInfo::Initialize();
    if (!CSystemInfo::m_csProductInstallFolder.empty())
        return CSystemInfo::m_csProductInstallFolder;
    return CProductInfo().GetInstallPath();
}

// Can be called off the page's thread, so it reads the atomic m_scanning and posts messages,
// leaving controls and timers to their handlers. The run's stop flag is raised in either case; a
// later scan clears it again.
BOOL CRegistryCleaner::OnBnClickedBtnStop()
{
    m_runStop.Request();
    if (!m_scanning) {
        // A delete or ignore run reads the flag; the scanner hears the stop too.
        RCPipeRecord stop{};
        stop.code = kStopRegistryScan;
        return TheArdentisApp().SendToScanner(&stop, sizeof(stop));
    }
    // Without the scanner no end of the scan comes: the page ends it, at
    // once or when the scanner leaves the stop unanswered. A scan that was
    // not sent yet never is, and its start ends it.
    const CRegistryScanSession::Stop stop = m_session.RequestStop();
    if (m_hWnd && stop == CRegistryScanSession::Stop::Sent)
        PostMessage(WM_RC_STOP_SENT);
    else if (m_hWnd && stop == CRegistryScanSession::Stop::NotDelivered)
        PostMessage(WM_RC_SCAN_NOT_SENT);
    // False means that the scanner could not be told. A scan stopped before its request went out
    // counts as success.
    return stop != CRegistryScanSession::Stop::NotDelivered;
}

void CRegistryCleaner::OnBnClickedBtnPrev()
{
    // The scan cleared the row ticks but left the select-all box alone. If the box is still
    // ticked, running its handler ticks all 18 rows again, so box and rows agree.
    if (IsDlgButtonChecked(IDC_RC_OPTIONS_SELECT_ALL))
        OnBnClickedCheckAll();
    ShowOptionsView(true);
    Show(IDC_RC_CATEGORY_LIST, true);
    Show(IDC_RC_OPTIONS_HEADING, true);
    Show(IDC_RC_RESULTS_FRAME, false);
    m_tree->ResetScrollBar();
    GetParent()->Invalidate();
    SetStatus(L"");
    m_session.ForgetFound(m_session.FoundCount());
    Enable(IDC_RC_SCAN, true);
    Show(IDC_RC_SCAN, true);
    Show(IDC_RC_NEXT, true);
}

// Goes back to the results of the last scan. ShowOptionsView(false) sets the buttons for a running
// scan, with Stop enabled and the rest disabled; as none is running, the lines below turn that
// round.
void CRegistryCleaner::OnBnClickedBtnNext()
{
    ShowOptionsView(false);
    Show(IDC_RC_SCAN, false);
    Show(IDC_RC_OPTIONS_SELECT_ALL, false);
    Enable(IDC_RC_IGNORE, true);
    Enable(IDC_RC_DELETE, true);
    Enable(IDC_RC_PREVIOUS, true);
    Enable(IDC_RC_STOP, false);
    GetParent()->Invalidate();
}

void CRegistryCleaner::OnBnClickedCheckAll()
{
    SuiteGuarded({L" CRegistryCleaner::OnBnClickedCheckAll"}, [&] {
        const BOOL all = IsDlgButtonChecked(IDC_RC_OPTIONS_SELECT_ALL) == BST_CHECKED;
        for (int row = 0; row < kListedCategoryCount; ++row)
            m_categoryList.SetCheck(row, all);
    });
}

void CRegistryCleaner::OnBnClickedCheckSelAll()
{
    SuiteGuarded({L"CRegistryCleaner::OnBnClickedCheckSelAll"}, [&] {
        m_tree->SetCheckAll(IsDlgButtonChecked(IDC_RC_RESULTS_SELECT_ALL) == BST_CHECKED);
        m_tree->GetTreeCtrl().Invalidate();
    });
}

// ---- timers, colours, layout ----

void CRegistryCleaner::OnTimer(UINT_PTR id)
{
    SuiteGuarded({L"CRegistryCleanerDlg::OnTimer"}, [&] {
        if (id == kProgressTimer) {
            // StepIt returns the position before the step. At 999 it returns 999 and the bar fills
            // to 1000; the next tick gets 1000 back and the bar restarts at 0.
            if (m_progress.StepIt() >= kProgressRange)
                m_progress.SetPos(0);
        } else if (id == kTreeFitTimer) {
            m_tree->OnSize();
        } else if (id == kStopWaitTimer) {
            // A Windows timer repeats until it is killed, so this one is killed on its first tick
            // to act once.
            KillTimer(kStopWaitTimer);
            if (m_scanning) {
                AddLogEntry(L"The scanner did not end the stopped scan", nullptr, nullptr, 2, 1);
                OnScanFinished();
            }
        }
        Default();
    });
}

void CRegistryCleaner::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    SuiteGuarded({L"CRegistryCleanerDlg::OnHScroll"}, [&] {
        // The scroll bar's messages reach its parent, the page, and are handed on to the tree,
        // which does the scrolling.
        m_tree->OnHScroll(code, pos, bar);
        Default();
    });
}

// The returned brush stays the page's or the system's; the caller does not free it. The title and
// the options heading get no background, so what lies behind them shows through white text. The
// select-all labels are filled white, and the status line is red on white.
HBRUSH CRegistryCleaner::OnCtlColor(CDC* dc, CWnd* wnd, UINT)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (id == IDC_PAGE_TITLE_STATIC || id == IDC_RC_OPTIONS_HEADING || id == IDC_RC_OPTIONS_SELECT_ALL_LABEL ||
        id == IDC_RC_RESULTS_SELECT_ALL_LABEL) {
        dc->SetBkMode(TRANSPARENT);
        if (id == IDC_PAGE_TITLE_STATIC || id == IDC_RC_OPTIONS_HEADING)
            dc->SetTextColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(::GetStockObject(id == IDC_PAGE_TITLE_STATIC || id == IDC_RC_OPTIONS_HEADING
                                                        ? NULL_BRUSH
                                                        : WHITE_BRUSH));
    }
    if (id == IDC_RC_STATUS) {
        dc->SetTextColor(RGB(255, 0, 0));
        dc->SetBkColor(RGB(255, 255, 255));
        return m_statusBrush;
    }
    dc->SetBkColor(RGB(255, 255, 255));
    return m_whiteBrush;
}

// Places the controls of both views each time, shown or not, so switching views needs no new
// layout. For a client area of 800 by 600 at the origin, left is 30, top 50 and width 746. The
// list is 490 high and ends at 540, which leaves 60 below it for the select-all box, Next and
// Scan.
void CRegistryCleaner::PlaceControls(HDWP& batch, const RECT& client)
{
    const int left = client.left + 30, top = client.top + 50;
    const int width = (client.right - 24) - left;
    const int height = client.bottom - client.top;
    // The options view.
    const int listBottom = top + (height - 110);
    Place(batch, IDC_RC_OPTIONS_HEADING, client.left + 240, client.top + 15, 240, 18);
    Place(batch, IDC_RC_CATEGORY_LIST, left, top, width, height - 110);
    Place(batch, IDC_RC_OPTIONS_SELECT_ALL, left, listBottom + 5, kBoxSize, kBoxSize);
    Place(batch, IDC_RC_OPTIONS_SELECT_ALL_LABEL, left + kBoxSize + 3, listBottom + 5, 200, kLineHeight);
    const int scanLeft = left + width - kButtonWidth;
    Place(batch, IDC_RC_SCAN, scanLeft, listBottom + 14, kButtonWidth, kButtonHeight);
    // The arrow is 4 lower than Scan because it is 4 less high, so both end on the same line: in
    // the 600 high example 554 + 26 and 558 + 22 both give 580.
    Place(batch, IDC_RC_NEXT, scanLeft - 15 - kArrowWidth, listBottom + 18, kArrowWidth, kArrowHeight);
    // The results view.
    const int treeBottom = top + (height - 170);
    Place(batch, IDC_RC_RESULTS_FRAME, left, top, width, height - 170);
    const int boxTop = treeBottom + 5;
    Place(batch, IDC_RC_RESULTS_SELECT_ALL, left, boxTop, kBoxSize, kBoxSize);
    Place(batch, IDC_RC_RESULTS_SELECT_ALL_LABEL, left + kBoxSize + 3, boxTop, 200, kLineHeight);
    const int progressTop = boxTop + kBoxSize + 5;
    Place(batch, IDC_RC_PROGRESS, left, progressTop, width, kLineHeight);
    const int statusTop = progressTop + kLineHeight + 5;
    Place(batch, IDC_RC_STATUS, left, statusTop, width, kLineHeight);
    const int buttonsTop = statusTop + kLineHeight + 5;
    const int stopLeft = left + width - kButtonWidth;
    // The buttons are set from the right edge leftwards. With Stop at 686, Delete comes to 591,
    // Ignore to 496 and Previous to 409.
    const int deleteLeft = stopLeft - kButtonWidth - 5;
    const int ignoreLeft = deleteLeft - kButtonWidth - 5;
    Place(batch, IDC_RC_STOP, stopLeft, buttonsTop, kButtonWidth, kButtonHeight);
    Place(batch, IDC_RC_DELETE, deleteLeft, buttonsTop, kButtonWidth, kButtonHeight);
    Place(batch, IDC_RC_IGNORE, ignoreLeft, buttonsTop, kButtonWidth, kButtonHeight);
    Place(batch, IDC_RC_PREVIOUS, ignoreLeft - 15 - kArrowWidth, buttonsTop + 3, kArrowWidth, kArrowHeight);
}

void CRegistryCleaner::PaintContent(HDC, const RECT&)
{
    // The tree-list fits itself to its placeholder, which the batch just moved.
    if (m_tree->IsInitialized())
        m_tree->OnSize();
}

} // namespace suite::regcleaner
