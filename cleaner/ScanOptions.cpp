/*
 * Lets the user tick scan categories and keeps the choice in the registry as a list of ids. A
 * row's number in the list is its category id, which ties the names, the stored text and the check
 * marks together. The rows are inserted first and then ticked from the stored text; Set writes the
 * ticks back and Reset drops them. The flag behind the select-all box is brought in line with the
 * rows after a load, a click in the list or a reset. Painting also lays the controls out.
 */
#include "cleaner/ScanOptions.h"
#include "classlib/DataExchange.h"
#include "controls/UIFontSet.h"
#include "cleaner/RegistryModuleKeys.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "resources/RegistryCleanerIds.h"
#include <cwchar>

IMPLEMENT_DYNAMIC(CScanOptions, CCleanerPage)

BEGIN_MESSAGE_MAP(CScanOptions, CCleanerPage)
    ON_BN_CLICKED(1, &CScanOptions::OnBnClickedOk)
    ON_BN_CLICKED(2, &CScanOptions::OnBnClickedSet)
    ON_BN_CLICKED(1013, &CScanOptions::OnBnClickedSelectAll)
    ON_NOTIFY(NM_CLICK, 1011, &CScanOptions::OnNMClickCategoryList)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// In id order, since the index becomes the row and the row is stored as the id: ticking the fourth
// name stores "3,".
const CString* const kCategoryNames[CScanOptions::kCategoryCount] = {
    &CSTR_CATEGORY_STARTUP, &CSTR_CATEGORY_START_MENU, &CSTR_CATEGORY_SHARED_DLL, &CSTR_CATEGORY_FONT,
    &CSTR_CATEGORY_APPLICATION_INFO, &CSTR_CATEGORY_SOUND_EVENTS, &CSTR_CATEGORY_LOGGED_ON_USER,
    &CSTR_CATEGORY_FILE_EXTENSION, &CSTR_CATEGORY_SHARED_FOLDER, &CSTR_CATEGORY_HELP_FILE, &CSTR_CATEGORY_MRU,
    &CSTR_CATEGORY_EMPTY_KEY, &CSTR_CATEGORY_COM, &CSTR_CATEGORY_DEEP_SCAN, &CSTR_CATEGORY_SHORTCUT,
};
}

CScanOptions::CScanOptions(CWnd* parent) : CCleanerPage(IDD, parent) {}

void CScanOptions::DoDataExchange(CDataExchange* dx)
{
    CCleanerPage::DoDataExchange(dx);
    DDX_Control(dx, 1013, m_selectAll);
    DDX_Control(dx, 1, m_resetButton);
    DDX_Control(dx, 2, m_setButton);
    DDX_Control(dx, 1011, m_categoryList);
    DDX_Control(dx, 1012, m_secondList);
    DDX_Control(dx, 1088, m_hint);
    DDX_Control(dx, 1338, m_selectAllLabel);
}

BOOL CScanOptions::OnInitDialog()
{
    return Guarded({L"CScanOptions::OnInitDialog"}, FALSE, [&] {
        CCleanerPage::OnInitDialog();
        SetWindowText(L"Scan");
        const CUIFontSet& fonts = SharedUIFonts();
        StyleText(m_hint, fonts.m_pSize17Font, UiString(IDS_SCAN_OPTIONS_HINT));
        for (CxSkinButton* button : {&m_resetButton, &m_setButton}) {
            SkinPushButton(*button, button == &m_resetButton ? IDS_CLEANER_RESET : IDS_CLEANER_SET);
            button->SetFont(fonts.m_pSize13Font);
        }
        m_categoryList.InsertColumn(0, L"", LVCFMT_LEFT, 25);
        m_categoryList.InsertColumn(1, L"Scan Options", LVCFMT_LEFT, 300);
        m_categoryList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        // Each row is inserted at its category id, and this has to happen before LoadStoredChoice,
        // which can tick only rows that exist.
        for (int row = 0; row < kCategoryCount; ++row) {
            m_categoryList.InsertItem(row, L"");
            m_categoryList.SetItemText(row, 1, *kCategoryNames[row]);
        }
        LoadStoredChoice();
        // Ids ticked from the registry are not entered here; only Set fills this list.
        m_checkedIds.RemoveAll();
        // The rectangle comes in screen coordinates and is turned into the page's own. OnPaint
        // keeps its left and top as the list's fixed corner and works out the size anew.
        m_categoryList.GetWindowRect(&m_listRect);
        ScreenToClient(&m_listRect);
        StyleText(m_selectAllLabel, fonts.m_pSize15Font, L"Select All");
        return TRUE;
    });
}

// Splits the stored text at its commas and ticks the row of each id from 0 to 14, ignoring numbers
// outside that range. For "0,1,13," the tokens are "0", "1" and "13"; the last comma is at index
// 6, so start becomes 7, the length, and the loop ends.
void CScanOptions::LoadStoredChoice()
{
    CProductRegistry registry;
    if (registry.KeyExists(kScanSettingsKey)) {
        CString stored;
        registry.Get(kScanSettingsKey, kScanOptionsValue, stored);
        int start = 0;
        while (start < stored.GetLength()) {
            int comma = stored.Find(L',', start);
            const CString token = comma < 0 ? stored.Mid(start) : stored.Mid(start, comma - start);
            start = comma < 0 ? stored.GetLength() : comma + 1;
            // wcstol gives 0 for empty text, so without this skip a doubled comma would tick row
            // 0.
            if (token.IsEmpty())
                continue;
            const long id = wcstol(token, nullptr, 10);
            if (id >= 0 && id < kCategoryCount)
                m_categoryList.SetCheck((int)id, TRUE);
        }
    }
    // Runs without a stored choice too: no row is ticked then and the select-all box shows
    // unticked.
    ShowAllChecked(CheckedRowCount() == kCategoryCount);
}

int CScanOptions::CheckedRowCount() const
{
    int count = 0;
    for (int row = 0; row < m_categoryList.GetItemCount(); ++row)
        count += m_categoryList.GetCheck(row) ? 1 : 0;
    return count;
}

// Sets the flag and the box together so that they cannot differ; the rows are left to the caller.
void CScanOptions::ShowAllChecked(bool all)
{
    m_bAllChecked = all ? 1 : 0;
    ShowBox(m_selectAll, all);
}

void CScanOptions::OnBnClickedSelectAll()
{
    Guarded({L"CScanOptions::OnBnClickedSelectAll"}, [&] {
        // The new state comes from the flag, not from the box control, so a click with only some
        // rows ticked ticks them all.
        const bool check = !m_bAllChecked;
        ShowAllChecked(check);
        for (int row = 0; row < m_categoryList.GetItemCount(); ++row)
            m_categoryList.SetCheck(row, check);
    });
}

void CScanOptions::OnNMClickCategoryList(NMHDR*, LRESULT* result)
{
    Guarded({L"CScanOptions::OnNMClickCategoryList"}, [&] {
        // Counts all rows instead of looking at the clicked one, so it does not matter where in
        // the list the click fell.
        ShowAllChecked(CheckedRowCount() == m_categoryList.GetItemCount());
    });
    *result = 0;
}

// Collects the ticked rows as text and as a list, then stores the text. Rows 0, 1 and 13 give
// "0,1,13,"; LoadStoredChoice copes with the comma at the end.
void CScanOptions::OnBnClickedSet()
{
    Guarded({L"CScanOptions::OnBnClickedSet"}, [&] {
        m_strChoice.Empty();
        m_checkedIds.RemoveAll();
        for (int row = 0; row < kCategoryCount; ++row)
            if (m_categoryList.GetCheck(row)) {
                CString id;
                id.Format(L"%d,", row);
                m_strChoice += id;
                m_checkedIds.AddTail(row);
            }
        // Returns before the write, so a Set with nothing ticked leaves the stored choice as it
        // was.
        if (m_strChoice.IsEmpty()) {
            m_checkedIds.RemoveAll();
            ShowMessage(L"\n\n\nPlease select the option(s) to scan.");
            return;
        }
        CProductRegistry registry;
        if (registry.Set(kScanSettingsKey, kScanOptionsValue, m_strChoice.GetString()))
            ShowMessage(L"\n\n\nSetting saved.");
        else
            ShowMessage(L"\n\n\nThe setting could not be saved.");
    });
}

// Bound to control id 1, the Reset button.
void CScanOptions::OnBnClickedOk()
{
    Guarded({L"CScanOptions::OnBnClickedOk"}, [&] {
        CProductRegistry().DeleteValue(kScanSettingsKey, kScanOptionsValue);
        for (int row = 0; row < kCategoryCount; ++row)
            m_categoryList.SetCheck(row, FALSE);
        ShowAllChecked(false);
    });
}

BOOL CScanOptions::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CScanOptions::PreTranslateMessage"}, FALSE,
                   [&] { return TranslatePageKeys(msg, {1, 1013}); });
}

HBRUSH CScanOptions::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return PageCtlColor(dc, wnd, ctlColor, {1014, 1015, 1088, 1338}, 1013);
}

void CScanOptions::OnPaint()
{
    Guarded({L"CScanOptions::OnPaint"}, [&] {
        // Constructing the paint DC validates the window's update region; without it Windows would
        // keep sending WM_PAINT.
        CPaintDC dc(this);
        PaintPage(dc);
        CRect client, reset, box, hint;
        GetClientRect(&client);
        m_resetButton.GetWindowRect(&reset);
        m_selectAll.GetWindowRect(&box);
        m_hint.GetWindowRect(&hint);
        // With SWP_NOSIZE the zero sizes passed below are ignored. The list and the label get a
        // real size and so leave that flag out.
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(6);
        // The right edge ends 7 pixels inside the page and the bottom edge 108 above its bottom:
        // with a client width of 600 and a left of 10 the width is 583, which ends at 593.
        batch.Move(&m_categoryList, nullptr, m_listRect.left, m_listRect.top, client.right - 7 - m_listRect.left,
                   client.bottom - 108 - m_listRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // With a client height of 500 and a button height of 30 the top is 400. Both buttons are
        // placed by the Reset button's size.
        const int buttonTop = client.bottom - reset.Height() - 70;
        batch.Move(&m_resetButton, nullptr, client.right - reset.Width() - 9, buttonTop, 0, 0, keep);
        batch.Move(&m_setButton, nullptr, client.right - reset.Width() - 150, buttonTop, 0, 0, keep);
        // Four pixels below the buttons' top, 404 in the same example.
        const int boxTop = client.bottom - reset.Height() - 66;
        batch.Move(&m_selectAll, nullptr, client.left + 13, boxTop, 0, 0, keep);
        batch.Move(&m_selectAllLabel, nullptr, client.left + 34, boxTop, box.Width() + 45, box.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
        batch.Move(&m_hint, nullptr, client.left + 12, client.bottom - hint.Height() - 18, 0, 0, keep);
    });
}
