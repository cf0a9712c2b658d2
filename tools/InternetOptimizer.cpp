/*
 * Drives the settings page by row index: row i of m_list, entry i of kInternetSettings and choice
 * i handed to StoreInternetChoice are the same setting. OnInitDialog loads the pictures, builds
 * the list on them, adds the rows and then checks them and sets their first status. Scan, Rollback
 * and a step of the run all refresh through SetStatus(0), which has ChangeStatus ask
 * CInternetOptimizerStatus for the picture of each checked row. The handlers take the choice from
 * the check boxes, while the stored copy is updated whenever a box changes.
 */
#include "tools/InternetOptimizer.h"
#include "classlib/DataExchange.h"
#include "classlib/WinApp.h"
#include "controls/MessageBox.h"
#include "controls/WindowPos.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "resources/OptimizerIds.h"
#include "resources/PictureOptionIds.h"
#include "foundation/HelpFile.h"
#include "tools/InternetOptimizerStatus.h"
#include "tools/InternetSettings.h"
#include "tools/InternetStatusPictures.h"
#include "tools/NetbriskBinding.h"
#include "tools/OptimizerFonts.h"
#include "tools/OptimizerWindowParts.h"

namespace {
constexpr DWORD kHelpContext = 4003;
constexpr COLORREF kTextColor = RGB(9, 8, 8);
constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);
constexpr LPCWSTR kTitle = L"Internet Optimizer - Kel Veltrix";
// Sent by the run's listener to the page, so that its rows change on the page's own thread.
constexpr UINT kRefreshChosenRows = WM_APP + 0x140;
} // namespace

// Help has no entry here, because OnBnClickedBtnHelp overrides a virtual method of the base
// dialog.
BEGIN_MESSAGE_MAP(CInternetOptimizer, COptimizerDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_IO_SCAN, &CInternetOptimizer::OnBnClickedBtnScan)
    ON_BN_CLICKED(IDC_IO_ROLLBACK, &CInternetOptimizer::OnBnClickedBtnRollback)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_IO_SELECT_ALL, &CInternetOptimizer::OnBnClickedSelectAll)
    ON_WM_DESTROY()
    ON_NOTIFY(HTMLLIST_CHECKCHANGED, IDC_IO_LIST, &CInternetOptimizer::OnListItemChecked)
    ON_MESSAGE(kRefreshChosenRows, &CInternetOptimizer::OnRefreshChosenRows)
END_MESSAGE_MAP()

CInternetOptimizer::CInternetOptimizer(CInternetRun* run, CWnd* parent)
    : COptimizerDialog(IDD_INTERNET_OPTIMIZER, parent, L"CInternetOptimizer", {1032, 0, 1032, 0, 0, 0, 0, 0, -1, -1}),
      m_ownRun(run ? nullptr : std::make_unique<CInternetRun>()), m_run(run ? run : m_ownRun.get())
{
    // SendMessageW returns after the page's thread has handled the message, so a step on another
    // thread waits here until the rows are refreshed; the page's thread must not wait for that
    // step in turn. The window test covers the time before the dialog is created and after it is
    // destroyed, when the run may still report steps.
    m_run->SetStatusChangedListener([this] {
        if (m_hWnd && ::IsWindow(m_hWnd))
            ::SendMessageW(m_hWnd, kRefreshChosenRows, 0, 0);
    });
}

CInternetOptimizer::~CInternetOptimizer()
{
    // The listener holds this page's address and a run passed in by the caller can outlive the
    // page, so it has to be taken out before the members go.
    m_run->SetStatusChangedListener(nullptr);
}

void CInternetOptimizer::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_IO_SCAN, m_scan);
    DDX_Control(dx, IDC_IO_ROLLBACK, m_rollback);
    DDX_Control(dx, IDC_WINDOW_CLOSE, m_close);
    DDX_Control(dx, IDC_IO_SELECT_ALL, m_selectAll);
    DDX_Control(dx, IDC_WINDOW_TITLE, m_title);
    m_legend.Bind(dx);
    DDX_Control(dx, IDC_IO_FRAME_2, m_frame1064);
    DDX_Control(dx, IDC_IO_FRAME_4, m_frame1066);
    DDX_Control(dx, IDC_IO_FRAME_1, m_frame1063);
    DDX_Control(dx, IDC_IO_FRAME_3, m_frame1065);
    DDX_Control(dx, IDC_WINDOW_HELP, m_help);
    DDX_Control(dx, IDC_IO_INFO, m_info);
    DDX_Control(dx, IDC_IO_PICTURE_1039, m_picture1039);
    DDX_Control(dx, IDC_IO_SELECT_ALL_LABEL, m_selectAllLabel);
}

CString CInternetOptimizer::RowText(const CString& title, const CString& description)
{
    CString text;
    text.Format(L"<font color=#820000><b>%s</b></font><br>%s<space>", title.GetString(), description.GetString());
    return text;
}

CString CInternetOptimizer::Text(UINT id)
{
    return OptimizerText(id);
}

// Returns once the user has closed the box, so whatever a handler does after this call waits for
// that.
void CInternetOptimizer::ShowMessage(UINT id)
{
    CMessageBox box(nullptr);
    box.m_strMessage = Text(id);
    box.DoModal();
}

BOOL CInternetOptimizer::OnInitDialog()
{
    return Guarded({L"CInternetOptimizer::OnInitDialog"}, FALSE, [&] {
        // The base call comes first, as it has DoDataExchange attach the control members that are
        // skinned and filled below.
        COptimizerDialog::OnInitDialog();
        SetWindowText(kTitle);
        // The pictures have to be in m_images before the list is created on it and before rows
        // name them by index.
        FillStatusPictures(m_images, 10);
        CreateSettingsList(*this, m_list, m_images, {37, 165, 40, 121},
                           HTMLLIST_STYLE_CHECKBOX | HTMLLIST_STYLE_GRIDLINES | HTMLLIST_STYLE_IMAGES);
        FillDisplayList();
        InsertToolTips();

        SkinCloseButton(m_close);
        SkinHelpButton(m_help);
        struct Action {
            CxSkinButton* button;
            UINT normal, down;
        } actions[] = {{&m_scan, IDB_IO_SCAN, IDB_IO_SCAN_DOWN}, {&m_rollback, IDB_IO_ROLLBACK, IDB_IO_ROLLBACK_DOWN}};
        for (const Action& action : actions) {
            action.button->SetSkin(action.normal, action.down, action.down, 0, 0, IDB_IO_BUTTON_MASK, 0, 0, 0);
            action.button->SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
            action.button->SetTextFormat(DT_BOTTOM);
            // The heading font belongs to the shared dialog bitmaps; without them the buttons keep
            // the font they have.
            if (m_pDlgBitmaps)
                action.button->SetFont(&m_pDlgBitmaps->m_fontHeading);
        }
        m_scan.SetSelected(TRUE);

        const OptimizerFonts& fonts = SharedOptimizerFonts();
        m_title.SetFont(fonts.size12Bold.get());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_title.SetWindowText(kTitle);
        m_info.SetWindowText(Text(IDS_IO_INFO));
        m_info.SetTextColor(kTextColor);
        m_info.SetFont(fonts.size17.get());
        m_selectAllLabel.SetWindowText(L"Select All");
        m_selectAllLabel.SetTextColor(kTextColor);
        m_selectAllLabel.SetFont(fonts.size15.get());

        // The flag, the Select All picture and the rows are set together so that they agree from
        // the start. CheckAllRows also stores its result, so opening the page turns each stored
        // choice on, whatever it was before.
        m_bSelectAll = 1;
        ShowSelectAll(true);
        CheckAllRows(true);
        // Mode 1 gives each row its first status, which needs the rows from FillDisplayList to
        // exist.
        SetStatus(1);
        CenterWindow();
        return TRUE;
    });
}

// The rows go in by the order of kInternetSettings; the methods that use a row number as a table
// index depend on it.
void CInternetOptimizer::FillDisplayList()
{
    Guarded({L"CInternetOptimizer::FillDisplayList"}, [&] {
        for (const InternetSetting& setting : kInternetSettings)
            m_list.InsertItem(RowText(Text(setting.titleId), Text(setting.descriptionId)), kPictureNotScanned,
                              HTMLLIST_KIND_HTML, 0);
    });
}

void CInternetOptimizer::InsertToolTips()
{
    Guarded({L"CInternetOptimizer::InsertToolTips"}, [&] {
        m_pToolTip = std::make_unique<CToolTipCtrlEx>();
        // Without a tooltip window the page goes on without tips. AttachToolTip uses m_pToolTip
        // unchecked, so it may be called only after this point.
        if (!m_pToolTip->Create(this, 0))
            return;
        AttachToolTip(&m_scan, IDS_IO_TIP_SCAN);
        AttachToolTip(&m_rollback, IDS_IO_TIP_ROLLBACK);
        AttachToolTip(&m_help, IDS_IO_TIP_HELP);
        m_pToolTip->Activate(TRUE);
    });
}

void CInternetOptimizer::AttachToolTip(CWnd* control, UINT stringId)
{
    Guarded({L"CInternetOptimizer::AttachToolTip"}, [&] {
        // The buffer holds 259 characters and the terminator; a longer string is cut there, and a
        // missing one leaves the text empty.
        wchar_t text[260] = {};
        ::LoadStringW(AfxGetResourceHandle(), stringId, text, 260);
        m_pToolTip->AddTool(control, text);
    });
}

// One picture serves all the button's states, so the check mark changes only when this method
// swaps it. The button is then fitted to the new picture and redrawn.
void CInternetOptimizer::ShowSelectAll(bool all)
{
    UINT picture = all ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR;
    m_selectAll.LoadBitmaps(AfxGetResourceHandle(), picture, picture, picture, 0);
    m_selectAll.SizeToContent();
    m_selectAll.Invalidate();
}

// Stores each choice itself, so the stored copy matches the boxes whether or not the list reports
// a check that was set by code.
void CInternetOptimizer::CheckAllRows(bool checked)
{
    for (int i = 0; i < kInternetSettingCount; ++i) {
        m_list.SetItemCheck(i, checked ? 1 : 0);
        StoreInternetChoice(i, checked);
    }
}

InternetChoice CInternetOptimizer::CheckedRows() const
{
    InternetChoice checked{};
    for (int i = 0; i < kInternetSettingCount; ++i)
        checked[i] = m_list.GetItemCheck(i) != 0;
    return checked;
}

void CInternetOptimizer::ChangeStatus(const CString& key, int index, BYTE mode)
{
    Guarded({L"CInternetOptimizer::ChangeStatus"}, [&] {
        // The row's present picture goes along to PictureFor; a row that the list does not know
        // counts as not scanned.
        const HTMLLIST_ITEM* item = m_list.GetItem(index);
        int current = item ? item->nImage : kPictureNotScanned;
        m_list.SetItemImage(index, CInternetOptimizerStatus().PictureFor(key, mode, current));
    });
}

// With rows 0 and 3 checked, mode 0 updates those two and leaves the other pictures as they are;
// mode 1 ignores the boxes.
void CInternetOptimizer::SetStatus(BYTE mode)
{
    Guarded({L"CInternetOptimizer::SetStatus"}, [&] {
        for (int i = 0; i < kInternetSettingCount; ++i)
            if (mode == 1 || m_list.GetItemCheck(i))
                ChangeStatus(kInternetSettings[i].statusKey, i, mode);
    });
}

void CInternetOptimizer::OnListItemChecked(NMHDR* header, LRESULT* result)
{
    Guarded({L"CInternetOptimizer::OnListItemChecked"}, [&] {
        auto* notify = reinterpret_cast<HTMLLIST_NOTIFY*>(header);
        // A negative number means that the notification concerns no row, so there is no choice to
        // store.
        if (notify->nItemNo >= 0)
            StoreInternetChoice(notify->nItemNo, notify->bChecked != 0);
    });
    *result = 0;
}

void CInternetOptimizer::OnBnClickedSelectAll()
{
    Guarded({L"CInternetOptimizer::OnBnClickedSelectAll"}, [&] {
        // The click reverses the last Select All state and does not look at the rows: after a full
        // selection with one box cleared by hand, the next click clears them all.
        bool all = m_bSelectAll != 1;
        m_bSelectAll = all ? 1 : 0;
        ShowSelectAll(all);
        CheckAllRows(all);
    });
}

void CInternetOptimizer::OnBnClickedBtnScan()
{
    Guarded({L"CInternetOptimizer::OnBnClickedBtnScan"}, [&] {
        m_scan.SetSelected(TRUE);
        m_rollback.SetSelected(FALSE);
        if (!AnyChosen(CheckedRows())) {
            ShowMessage(IDS_IO_SELECT_TO_SCAN);
            return;
        }
        // The pictures change before the message appears, so the result is already on the page
        // when the user reads it.
        SetStatus(0);
        ShowMessage(IDS_IO_SCAN_COMPLETE);
    });
}

void CInternetOptimizer::OnBnClickedBtnRollback()
{
    Guarded({L"CInternetOptimizer::OnBnClickedBtnRollback"}, [&] {
        m_rollback.SetSelected(TRUE);
        m_scan.SetSelected(FALSE);
        // The choice is read once, so the test and the rollback work on the same set of rows.
        InternetChoice checked = CheckedRows();
        if (!AnyChosen(checked)) {
            ShowMessage(IDS_IO_SELECT_TO_ROLLBACK);
            return;
        }
        // Starting from Failed makes a library that cannot be loaded end in the failure message
        // below, with the log entry giving the reason.
        NetbriskOutcome outcome = NetbriskOutcome::Failed;
        if (!LoadNetbrisk()) {
            AddLogEntry(L"library not found");
        } else {
            outcome = CNetbriskBinding::Apply(checked, 0);
            // The library is released only after Apply has returned, and only on the path where it
            // was loaded.
            CNetbriskBinding::Free();
        }
        ShowMessage(outcome == NetbriskOutcome::Changed       ? IDS_IO_ROLLBACK_DONE
                    : outcome == NetbriskOutcome::NothingToDo ? IDS_IO_ALREADY_ROLLBACKED
                                                              : IDS_IO_ROLLBACK_FAILED);
        // The chosen rows are read again after a failure too, so the pictures follow the present
        // status and not the expected one.
        SetStatus(0);
    });
}

LRESULT CInternetOptimizer::OnRefreshChosenRows(WPARAM, LPARAM)
{
    SetStatus(0);
    return 0;
}

void CInternetOptimizer::OnBnClickedBtnHelp()
{
    Guarded({L"CInternetOptimizer::OnBnClickedBtnHelp"}, [&] { OpenHelpTopic(m_hWnd, kHelpContext); });
}

// Erasing is left out because OnPaint fills the background itself; doing both would make the page
// flicker.
BOOL CInternetOptimizer::OnEraseBkgnd(CDC*) { return FALSE; }

void CInternetOptimizer::OnPaint()
{
    Guarded({L"CInternetOptimizer::OnPaint"}, [&] {
        // The paint DC has to be made even when there is no gradient to draw, since it marks the
        // window as painted; otherwise Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        AdjustControls(&dc);
    });
}

// Works out the positions from the client area and gathers them in one batch, so the controls move
// together at End. Where keep is passed, the zero width and height are ignored because of
// SWP_NOSIZE. With a client width of 800 and a close button 20 wide, Close stands at 773 and Help
// at 745.
void CInternetOptimizer::AdjustControls(CDC*)
{
    Guarded({L"CInternetOptimizer::AdjustControls"}, [&] {
        CRect client;
        GetClientRect(&client);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(30);
        CSize close = WindowSize(m_close);
        batch.Move(&m_close, nullptr, client.right - close.cx - 7, client.top + 5, 0, 0, keep);
        batch.Move(&m_help, nullptr, client.right - close.cx - 35, client.top + 5, 0, 0, keep);
        CSize scan = WindowSize(m_scan);
        batch.Move(&m_scan, nullptr, 25, 75, 0, 0, keep);
        batch.Move(&m_rollback, nullptr, 25 + scan.cx, 75, 0, 0, keep);
        CSize check = WindowSize(m_selectAll);
        int checkTop = client.bottom - 111;
        batch.Move(&m_selectAll, nullptr, 37, checkTop, 0, 0, keep);
        CSize label = WindowSize(m_selectAllLabel);
        // The label is centred on the check box by height: a box 20 high and a label 14 high put
        // it 3 px below the top of the box.
        batch.Move(&m_selectAllLabel, nullptr, 58, checkTop + (check.cy - label.cy) / 2, label.cx, label.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);

        // The legend, right-aligned 100 px below the top.
        m_legend.Place(batch, client.right, client.top + 100, {15, 5, 10, 2, 8, 2});
        // The four pictures mark the corners of a frame from 305 to 23 px before the right edge
        // and from 111 to 166 down. Right and bottom corners subtract their own size, so a bottom
        // picture 5 high starts at 161.
        struct Corner {
            CWnd* picture;
            bool right, bottom;
        } corners[] = {{&m_frame1063, false, false}, {&m_frame1064, true, false},
                       {&m_frame1065, false, true}, {&m_frame1066, true, true}};
        for (const Corner& corner : corners) {
            CSize size = WindowSize(*corner.picture);
            int cx = corner.right ? client.right - 23 - size.cx : 305;
            int cy = corner.bottom ? client.top + 166 - size.cy : client.top + 111;
            batch.Move(corner.picture, nullptr, cx, cy, 0, 0, keep);
        }
        CSize info = WindowSize(m_info);
        batch.Move(&m_info, nullptr, 27, client.bottom - 86, info.cx, info.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        batch.Move(&m_picture1039, nullptr, 20, 40, 0, 0, keep);
        batch.End();
        CWindowPos::AdjustForOS(&m_title);
    });
}

HBRUSH CInternetOptimizer::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CInternetOptimizer::OnCtlColor"}, HBRUSH(nullptr), [&] {
        // The base is asked first so that controls for which SeeThroughBrush gives no brush keep
        // the usual one.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        HBRUSH seeThrough = SeeThroughBrush(dc, wnd, {1043, 1044, 1045, 1046, 1048, 1121, 1338});
        return seeThrough ? seeThrough : brush;
    });
}

// Undoes what OnInitDialog filled: the pictures and the rows, which are added anew whenever the
// dialog is initialised.
void CInternetOptimizer::OnDestroy()
{
    Guarded({L"CInternetOptimizer::OnDestroy"}, [&] {
        CDialog::OnDestroy();
        ReleaseStatusPictures(m_images);
        m_list.DeleteAllItems();
    });
}
