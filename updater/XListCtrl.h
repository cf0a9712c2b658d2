// CXListCtrl: a report-view list whose every cell carries its own look and
// behaviour: text and background colour, bold text, an image, a hyperlink
// look, a check box, a progress bar with a label and a tool tip; whole rows
// can be disabled, and a column's header can carry a check box for its cells.
// The list paints its cells itself (custom draw). Each row keeps one cell
// record per column the list had when the row was inserted; a cell operation
// on any other column of that row does nothing.
#pragma once
#include "classlib/Collections.h"
#include "classlib/CommonControls.h"
#include "updater/XHeaderCtrl.h"
#include <vector>

struct XListCellRecord {
    BOOL bEnabled = TRUE;  // only the first cell's counts: the whole row
    BOOL bBold = FALSE;
    BOOL bLink = FALSE;
    int nImage = -1;
    CString strToolTip;
    BOOL bCombo = FALSE;
    BOOL bComboPressed = FALSE;
    CStringArray* pChoices = nullptr;
    int nListRows = 10;
    int nInitialChoice = 0;
    COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
    COLORREF crBackground = ::GetSysColor(COLOR_WINDOW);
    BOOL bProgress = FALSE;
    int nProgressPercent = 0;
    CString strProgressText;
    BOOL bShowProgressText = TRUE;
    int nCheckedState = -1;  // -1 none, 0 unchecked, 1 checked
    DWORD_PTR dwItemData = 0;
};

// A progress bar's label: the percentage followed by '%' for an empty text;
// otherwise the text with each "%d" standing for the percentage and each
// "%%" for '%'. The text is never a format: any other '%' is drawn as it is.
CString ProgressLabel(const CString& text, int percent);

class CXListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CXListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    // Sent to the parent (or owner) when a cell's check box was clicked:
    // wParam the row, lParam the column.
    static const UINT WM_XLISTCTRL_CHECKBOX_CLICKED;
    // Sent to the parent (or owner) when a choice of a combo cell's drop-down
    // was accepted: wParam the row, lParam the column.
    static const UINT WM_XLISTCTRL_COMBO_SELECTION;

    CXListCtrl();
    ~CXListCtrl() override;

    int InsertItem(const LVITEMW* item);
    int InsertItem(int row, LPCWSTR text);
    int InsertItem(int row, LPCWSTR text, COLORREF textColour, COLORREF backgroundColour);
    int SetItem(const LVITEMW* item);
    BOOL SetItemImage(int row, int column, int image);
    BOOL SetItemText(int row, int column, LPCWSTR text);
    // A colour of -1 is the control's default (window text, window).
    BOOL SetItemText(int row, int column, LPCWSTR text, COLORREF textColour, COLORREF backgroundColour);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    BOOL SetProgress(int row, int column, BOOL showText = TRUE, LPCWSTR text = nullptr);
    void UpdateProgress(int row, int column, int percent, LPCWSTR text = nullptr);
    void DeleteProgress(int row, int column);
    BOOL SetCheckbox(int row, int column, int state);
    int GetCheckbox(int row, int column) const;
    BOOL SetEnabled(int row, BOOL enabled);
    BOOL GetEnabled(int row) const;
    BOOL SetBold(int row, int column, BOOL bold);
    BOOL GetBold(int row, int column) const;
    BOOL SetHyperLink(int row, int column, BOOL link);
    // A combo cell: its choices (the caller's, kept by reference), the rows
    // of its drop-down and the choice an empty cell shows.
    BOOL SetComboBox(int row, int column, BOOL combo, CStringArray* choices, int listRows, int initialChoice);
    CString GetComboText(int row, int column);
    void UnpressComboButton();
    // The open drop-down, or none.
    class CXComboList* ComboList() const { return m_pListBox; }
    BOOL SetCurSel(int row);
    int GetCurSel() const;
    void UpdateSubItem(int row, int column);
    int GetColumns() const;
    BOOL SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    BOOL SetHeaderCheckedState(int column, int state);
    int GetHeaderCheckedState(int column) const;
    int CountCheckedItems(int column) const;
    BOOL SetItemToolTipText(int row, int column, LPCWSTR text);
    CString GetItemToolTipText(int row, int column) const;
    int DeleteAllToolTips();
    BOOL GetSubItemRect(int row, int column, int area, CRect& rect) const;

    // What a click on a link cell opens.
    void SetLinkAddress(LPCWSTR address) { m_strLinkAddress = address; }
    // The cell record of row, column; none outside the row's own cells.
    const XListCellRecord* Cell(int row, int column) const;

    CXHeaderCtrl m_HeaderCtrl;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCTW cs);
    void OnDestroy();
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    BOOL OnClick(NMHDR* header, LRESULT* result);
    BOOL OnColumnClick(NMHDR* header, LRESULT* result);
    LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    LRESULT OnComboEscape(WPARAM, LPARAM);
    LRESULT OnComboReturn(WPARAM, LPARAM);
    LRESULT OnComboKeydown(WPARAM, LPARAM);
    LRESULT OnComboLButtonUp(WPARAM, LPARAM);

private:
    struct Row { std::vector<XListCellRecord> cells; };
    Row* RowOf(int row) const;
    XListCellRecord* CellOf(int row, int column);
    void FreeRow(int row);
    void SubclassHeaderControl();
    void ReadColours();
    void RefreshHeaderCheck(int column);
    void GetDrawColors(int row, int column, COLORREF& text, COLORREF& background) const;
    void DrawText(CDC* dc, int row, int column, CRect rect, const XListCellRecord* cell, COLORREF text,
                  COLORREF background);
    int DrawImage(CDC* dc, int row, int column, CRect rect, const XListCellRecord* cell, COLORREF background);
    void DrawProgress(CDC* dc, CRect rect, const XListCellRecord* cell, COLORREF text, COLORREF background);
    void DrawComboBox(CDC* dc, int row, int column, CRect rect, XListCellRecord* cell);
    void OpenComboList(CDC* dc, int row, int column, const CRect& cell, XListCellRecord* record);
    void CancelComboList();
    void DrawCheckbox(CDC* dc, int row, CRect rect, const XListCellRecord* cell, const CString& label,
                      COLORREF text, COLORREF background);

    BOOL m_bHeaderIsSubclassed = FALSE;
    HCURSOR m_hHandCursor = nullptr;
    COLORREF m_cr3DShadow = 0, m_crBtnFace = 0, m_crBtnShadow = 0, m_crGrayText = 0, m_crHighLight = 0,
             m_crHighLightText = 0, m_crWindow = 0, m_crWindowText = 0;
    CString m_strLinkAddress;
    // The combo cell in use and its drop-down.
    BOOL m_bComboIsClicked = FALSE;
    BOOL m_bUnpressing = FALSE;
    int m_nComboItem = -1, m_nComboSubItem = -1;
    CRect m_rectComboButton, m_rectComboList;
    class CXComboList* m_pListBox = nullptr;
    CFont m_ListboxFont;
    BOOL m_bFontIsCreated = FALSE;
    CString m_strInitialComboString;
};
