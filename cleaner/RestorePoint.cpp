/*
 * Runs the page where a user creates and removes System Restore points. A click on create checks
 * the description, makes the point in process or through the service, and hands it to Created,
 * which records it before listing it. Removal goes the other way: the system's point first, then
 * the record, then the row. The list is filled from the records shortly after the page opens, and
 * each row carries its sequence number in a hidden column, which removal depends on. The layout is
 * worked out anew whenever the page paints.
 */
#include "cleaner/RestorePoint.h"
#include "classlib/DataExchange.h"
#include "controls/UIFontSet.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "resources/RegistryCleanerIds.h"
#include <srrestoreptapi.h>
#include <cwchar>

IMPLEMENT_DYNAMIC(CRestorePoint, CCleanerPage)

BEGIN_MESSAGE_MAP(CRestorePoint, CCleanerPage)
    ON_BN_CLICKED(1041, &CRestorePoint::OnBnClickedButtonCreate)
    ON_BN_CLICKED(1078, &CRestorePoint::OnBnClickedButtonRemoverp)
    ON_BN_CLICKED(1010, &CRestorePoint::OnBnClickedCheckSelAll)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

using SetRestorePointFn = BOOL(WINAPI*)(PRESTOREPOINTINFOW, PSTATEMGRSTATUS);
using RemoveRestorePointFn = DWORD(WINAPI*)(DWORD);

constexpr LPCWSTR kUnableToSet = L"\n\n\nUnable to set restore point.";

// "SrClient.dll" for the length of one operation.
class SystemRestoreClient {
public:
    SystemRestoreClient() : m_module(::LoadLibraryW(L"SrClient.dll")) {}
    ~SystemRestoreClient()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    SystemRestoreClient(const SystemRestoreClient&) = delete;
    SystemRestoreClient& operator=(const SystemRestoreClient&) = delete;
    bool Loaded() const { return m_module != nullptr; }
    // Null when the DLL or the export is missing, so callers test the pointer. It is valid only
    // while this object lives, because the destructor frees the library.
    template <class Fn>
    Fn Function(const char* name) const
    {
        return m_module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_module, name))) : nullptr;
    }

private:
    HMODULE m_module;
};

// Opens a link for this one request; the outcome comes back in sequence and result.
BYTE CreateThroughOwnLink(LPCWSTR description, CString& sequence, int& result)
{
    RCIPCMgr link;
    link.Init();
    return link.RestorePointUsingService(description, sequence, result);
}

}

CRestorePoint::ServiceCreate CRestorePoint::s_serviceCreate = CreateThroughOwnLink;

CRestorePoint::CRestorePoint(CWnd* parent) : CCleanerPage(IDD, parent) {}

void CRestorePoint::DoDataExchange(CDataExchange* dx)
{
    CCleanerPage::DoDataExchange(dx);
    DDX_Control(dx, 1074, m_description);
    DDX_Control(dx, 1041, m_createButton);
    DDX_Control(dx, 1052, m_spareButton);
    DDX_Control(dx, 1076, m_list);
    DDX_Control(dx, 1089, m_createGroup);
    DDX_Control(dx, 1090, m_listGroup);
    DDX_Control(dx, 1078, m_removeButton);
    DDX_Control(dx, 1092, m_note);
    DDX_Control(dx, 1094, m_xpNote);
    DDX_Control(dx, 1010, m_selectAll);
    DDX_Control(dx, 1075, m_descriptionCaption);
    DDX_Control(dx, 1338, m_selectAllLabel);
}

BOOL CRestorePoint::OnInitDialog()
{
    return Guarded({L"CRestorePoint::OnInitDialog()"}, FALSE, [&] {
        // Goes first, since the controls must be bound before their rectangles are read and their
        // texts styled.
        CCleanerPage::OnInitDialog();
        m_pageRect = RectInPage(*this);
        m_createRect = RectInPage(m_createGroup);
        m_listGroupRect = RectInPage(m_listGroup);
        m_listRect = RectInPage(m_list);
        // AdjustControls keeps the height of this rectangle for the description box at every
        // layout.
        m_descriptionRect = RectInPage(m_description);
        SetWindowText(L"Restore Point");
        const CUIFontSet& fonts = SharedUIFonts();
        StyleText(m_note, fonts.m_pSize17Font, UiString(IDS_RESTORE_POINT_NOTE));
        StyleText(m_xpNote, fonts.m_pSize17Font, UiString(IDS_RESTORE_POINT_XP_NOTE));
        StyleText(m_descriptionCaption, fonts.m_pSize15Font);
        m_list.InsertColumn(0, L"Restore Point", LVCFMT_LEFT, 380);
        // Zero width hides the number from the user, while OnBnClickedButtonRemoverp still reads
        // it from the row.
        m_list.InsertColumn(1, L"Sq Number", LVCFMT_LEFT, 0);
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
        SkinPushButton(m_createButton, IDS_CLEANER_CREATE);
        SkinPushButton(m_removeButton, IDS_CLEANER_REMOVE);
        m_createButton.SetFont(fonts.m_pSize13Font);
        m_removeButton.SetFont(fonts.m_pSize13Font);
        m_bAllSelected = 0;
        ShowBox(m_selectAll, false);
        StyleText(m_selectAllLabel, fonts.m_pSize15Font, L"Select All");
        // The list is filled from OnTimer, so the page's setup is finished before the records file
        // is read.
        SetTimer(kFillTimer, 10, nullptr);
        return TRUE;
    });
}

void CRestorePoint::OnTimer(UINT_PTR id)
{
    Guarded({L"CRestorePoint::OnTimer()"}, [&] {
        if (id == kFillTimer) {
            // A window timer repeats until it is killed; left running, it would add all rows again
            // at each tick.
            KillTimer(kFillTimer);
            FillRestorePointList();
        }
    });
}

void CRestorePoint::FillRestorePointList()
{
    Guarded({L"CRestorePoint::FillRestorePointList()"}, [&] {
        const CArray<RestorePointRecord> records = m_records.ListPresent();
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            // Inserting at row 0 turns the order round, so the last record ends on top, where
            // Created also puts a new point.
            m_list.InsertItem(0, records[i].description);
            m_list.SetItemText(0, 1, records[i].sequence);
        }
    });
}

// Makes the point with a pair of calls, begin and end. The caller goes to the service only when
// tried is false; a refusal by the system itself is final.
bool CRestorePoint::CreateInProcess(const CString& description, CString& sequence, bool& tried)
{
    tried = false;
    SystemRestoreClient client;
    auto setPoint = client.Function<SetRestorePointFn>("SRSetRestorePointW");
    if (!setPoint)
        return false;
    tried = true;
    RESTOREPOINTINFOW info{};
    STATEMGRSTATUS status{};
    info.dwEventType = BEGIN_SYSTEM_CHANGE;
    info.dwRestorePtType = APPLICATION_INSTALL;
    // The zeroed structure supplies the terminator, as its description field is longer than 64
    // characters and the caller passes at most kDescriptionLimit.
    wcsncpy(info.szDescription, description, 64);
    if (!setPoint(&info, &status))
        return false;
    // Kept as decimal text, the form that the records file and the list hold.
    sequence.Format(L"%ld", (long)status.llSequenceNumber);
    // The point stays open (and is never kept) until its end is reported.
    RESTOREPOINTINFOW end{};
    STATEMGRSTATUS endStatus{};
    end.dwEventType = END_SYSTEM_CHANGE;
    end.dwRestorePtType = APPLICATION_INSTALL;
    // The number ties this end to the point begun above.
    end.llSequenceNumber = status.llSequenceNumber;
    // Counts as a failure for the caller, so the point is neither recorded nor listed, and the log
    // line is what tells of it.
    if (!setPoint(&end, &endStatus)) {
        AddLogEntry(L"The restore point was made but could not be closed: %s", sequence);
        return false;
    }
    return true;
}

// Judges by what the service wrote back: result starts at 0, so a call that writes nothing fails,
// as does -1 or an empty sequence.
bool CRestorePoint::CreateThroughService(const CString& description, CString& sequence)
{
    int result = 0;
    s_serviceCreate(description, sequence, result);
    return result != -1 && result != 0 && !sequence.IsEmpty();
}

void CRestorePoint::Created(const CString& description, const CString& sequence)
{
    // The record comes first because the list shows recorded points. If it fails, no row is added
    // and the typed description stays in its box.
    if (!m_records.Write(description, sequence)) {
        ShowMessage(L"\n\n\nThe restore point was created but could not be recorded.");
        return;
    }
    m_list.InsertItem(0, description);
    m_list.SetItemText(0, 1, sequence);
    ShowMessage(L"\n\n\nRestore point created successfully!");
    m_description.SetWindowText(L"");
}

void CRestorePoint::OnBnClickedButtonCreate()
{
    Guarded({L"CRestorePoint::OnBnClickedButtonCreate()"}, [&] {
        CString description;
        m_description.GetWindowText(description);
        // Cut before the checks, so they see the same text that is later stored: of 60 characters
        // the first 50 count, and two long names that differ after that are the same name.
        if (description.GetLength() >= kDescriptionLimit)
            description = description.Left(kDescriptionLimit);
        if (description.IsEmpty()) {
            ShowMessage(L"\n\n\n\nPlease enter restore point description.");
            return;
        }
        // Has to come before IsTaken, which uses the description as a key in the file.
        const CString refusal = CRestorePointRecords::RefusalFor(description);
        if (!refusal.IsEmpty()) {
            ShowMessage(refusal);
            return;
        }
        // The description is the key of the record, so a second point of the same name would
        // overwrite the number of the first.
        if (m_records.IsTaken(description)) {
            ShowMessage(L"\n\n\nRestore point name already exist, Please give other name!");
            return;
        }
        CString sequence;
        bool created = false;
        // An administrator, or any user before Vista, tries in process first. Other users go
        // straight to the service.
        if (CCPUInfo().IsAdmin() || !RCIPCMgr::IsVistaOrLater()) {
            bool tried = false;
            created = CreateInProcess(description, sequence, tried);
            if (!tried)
                created = CreateThroughService(description, sequence);
        } else {
            created = CreateThroughService(description, sequence);
        }
        if (created)
            Created(description, sequence);
        else
            ShowMessage(kUnableToSet);
    });
}

void CRestorePoint::OnBnClickedButtonRemoverp()
{
    Guarded({L"CRestorePoint::OnBnClickedButtonRemoverp()"}, [&] {
        if (m_list.GetItemCount() == 0) {
            ShowMessage(L"\n\n\nThere is no restore point to remove.");
            return;
        }
        // The search starts before the first row and takes the first highlighted one, so one click
        // removes one point.
        const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (row < 0) {
            ShowMessage(L"\n\n\nPlease select restore point to remove.");
            return;
        }
        SystemRestoreClient client;
        auto removePoint = client.Function<RemoveRestorePointFn>("SRRemoveRestorePoint");
        if (!removePoint) {
            ShowMessage(L"\n\n\nUnable to remove restore point.");
            return;
        }
        const CString description = m_list.GetItemText(row, 0);
        // Comes from the hidden column, where Created or FillRestorePointList put it.
        const DWORD number = (DWORD)wcstoul(m_list.GetItemText(row, 1), nullptr, 10);
        if (removePoint(number) != ERROR_SUCCESS) {
            ShowMessage(L"\n\n\nUnable to remove restore point.");
            return;
        }
        // The system's point is already gone here, so a failed mark is only logged and the row
        // still goes. The record then stays listed the next time the page is filled.
        if (!m_records.MarkRemoved(description))
            AddLogEntry(L"A removed restore point could not be marked removed: %s", description);
        m_list.DeleteItem(row);
        ShowMessage(L"\n\n\nRestore point removed successfully");
    });
}

void CRestorePoint::OnBnClickedCheckSelAll()
{
    Guarded({L"CRestorePoint::OnBnClickedCheckSelAll()"}, [&] {
        m_bAllSelected = !m_bAllSelected;
        ShowBox(m_selectAll, m_bAllSelected != 0);
        // State images count from 1, so off is 1 and on is 2; 0 would mean no image.
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, INDEXTOSTATEIMAGEMASK(m_bAllSelected ? 2 : 1), LVIS_STATEIMAGEMASK);
    });
}

BOOL CRestorePoint::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CRestorePoint::PreTranslateMessage"}, FALSE,
                   [&] { return TranslatePageKeys(msg, {1010, 1041, 1052, 1078}); });
}

HBRUSH CRestorePoint::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CRestorePoint::OnCtlColor()"}, (HBRUSH) nullptr,
                   [&] { return PageCtlColor(dc, wnd, ctlColor, {1010, 1075, 1092, 1094, 1338}, 0); });
}

void CRestorePoint::OnPaint()
{
    Guarded({L"CRestorePoint::OnPaint()"}, [&] {
        // Constructing it marks the area as painted; without that Windows would keep sending
        // WM_PAINT.
        CPaintDC dc(this);
        PaintPage(dc);
        AdjustControls();
    });
}

// Lays out two boxes side by side with the notes below. A client area of 800 by 500 has its middle
// at 400, so the left box spans 7 to 340, the right one 350 to 793, and both run from 10 down to
// 423.
void CRestorePoint::AdjustControls()
{
    Guarded({L"CRestorePoint::AdjustControls()"}, [&] {
        CRect r, box, remove, caption;
        GetClientRect(&r);
        // These rectangles are in screen coordinates, so only their widths and heights are used
        // below.
        m_selectAll.GetWindowRect(&box);
        m_removeButton.GetWindowRect(&remove);
        m_descriptionCaption.GetWindowRect(&caption);
        const int middle = r.left + r.Width() / 2;
        const CRect left(r.left + 7, r.top + 10, middle - 60, r.bottom - 77);
        const CRect right(left.right + 10, left.top, r.right - 7, left.bottom);
        // With SWP_NOSIZE the zero sizes passed in these moves are ignored.
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const UINT place = SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(10);
        batch.Move(&m_createGroup, nullptr, left.left, left.top, left.Width(), left.Height(), place);
        batch.Move(&m_listGroup, nullptr, right.left, right.top, right.Width(), right.Height(), place);
        batch.Move(&m_selectAll, nullptr, right.left + 10, right.bottom - 20 - box.Height(), 0, 0, keep);
        batch.Move(&m_selectAllLabel, nullptr, right.left + 31, right.bottom - 20 - box.Height(), box.Width() + 45,
                   box.Height(), place);
        batch.Move(&m_removeButton, nullptr, right.right - 10 - remove.Width(), right.bottom - 10 - remove.Height(), 0,
                   0, keep);
        // The height leaves 18 above the list and ends it 10 above the remove button: in a box 413
        // high with a button of 25 the list gets 350.
        batch.Move(&m_list, nullptr, right.left + 10, right.top + 18, right.Width() - 20,
                   right.Height() - 18 - 20 - remove.Height(), place);
        batch.Move(&m_descriptionCaption, nullptr, left.left + 10, left.top + 18, 0, 0, keep);
        // The caption starts 18 below the top of the box, so 28 plus its height leaves a gap of 10
        // under it.
        const int descriptionTop = left.top + 28 + caption.Height();
        batch.Move(&m_description, nullptr, left.left + 10, descriptionTop, left.Width() - 20,
                   m_descriptionRect.Height(), place);
        batch.Move(&m_createButton, nullptr, left.left + 10, descriptionTop + m_descriptionRect.Height() + 10, 0, 0,
                   keep);
        // The notes below the boxes, the second one line pair lower.
        const int noteTop = left.bottom + 4;
        // At 500 high the notes start at 427, and the second follows at 465, or at 475 for a DPI
        // value up to 84.
        const int rise = CCPUInfo().GetDpiValue() <= 84 ? 48 : 38;
        batch.Move(&m_note, nullptr, r.left + 12, noteTop, 0, 0, keep);
        batch.Move(&m_xpNote, nullptr, r.left + 12, noteTop + rise, 0, 0, keep);
    });
}
