// CRegistryListPage: what the registry cleaner's recover page and ignore list
// page share: a tree-list of entries grouped by category over the placeholder
// 9327 with its eight columns, the select-all box, the skinned buttons, the
// white background, the layout, the timers (999 reads the list, 998 lays out
// the tree-list), the done event, and the walk over the checked entry rows.
#pragma once
#include "RegRecoverIds.h"
#include "ScannerRunLinks.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/StopToken.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/RCLoomwatchTreeCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/frame/ModulePage.h"
#include <vector>

namespace suite::regrecover {

class CRegistryListPage : public CModulePage {
public:
    ~CRegistryListPage() override;

    BOOL CreatePage(CWnd* view) override { return Create(m_templateId, view); }
    HANDLE DoneEvent() const override { return m_doneEvent.Get(); }
    void ReloadList(UINT delayMs) override;
    // Set by the frame's close path: a run ends its requests and its wait.
    void SetStopFlag(bool stop) override;

    static constexpr UINT_PTR kReadTimer = 999;
    static constexpr UINT_PTR kLayoutTimer = 998;

protected:
    // className names the page in its log lines ("CRCRecoverDlg").
    CRegistryListPage(UINT templateId, const wchar_t* className, std::vector<UINT> buttons);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCmdMsg(UINT id, UINT code, void* extra) override;
    void PlaceControls(HDWP& batch, const RECT& client) override;
    void PaintContent(HDC dc, const RECT& client) override;
    COLORREF BackgroundColour() const override { return RGB(255, 255, 255); }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

protected:

    // The timer's read of the list.
    virtual void FillList() = 0;
    // A click on a button of the page.
    virtual void OnButton(UINT id) = 0;
    // A timer of the page's own (not 998 or 999).
    virtual void OnPageTimer(UINT_PTR id) { (void)id; }
    // The first read's delay after the dialog is made.
    virtual UINT FirstReadDelay() const = 0;

    // "Exception caught in <class>::<method>" on an exception.
    template <class Body>
    void Guarded(const wchar_t* method, Body&& body);

    // The control's text from the language file, in the shared dialog font.
    void SetText(UINT id, const wchar_t* key);
    void EnableNavigation(bool enable);
    void EnableButtons(bool enable);
    void ShowMessage(const wchar_t* key);
    // The select-all box checked when the tree-list holds a row.
    void UpdateSelectAll();
    void UncheckSelectAll();

    // The group row of the name, appended with groupImage when missing.
    HTREEITEM GroupRow(const CString& name, int groupImage);
    // The checked entry rows, groups in display order.
    std::vector<HTREEITEM> CheckedEntryRows();
    // Deletes the rows, and the groups they leave empty.
    void DeleteRows(const std::vector<HTREEITEM>& rows);
    // A run's links: the library's scanner link, and this thread's window
    // messages served between its requests and in its waits.
    static ScannerRunLinks PageRunLinks();

    CRCLoomwatchTreeCtrl m_tree{&m_placeholder};
    KernelHandle m_doneEvent;
    CStopToken m_stop;            // cleared when a run ends
    CLoggedRunNotes m_runNotes;

private:
    UINT m_templateId;
    const wchar_t* m_className;
    std::vector<UINT> m_buttons;   // right to left below the tree
    CStatic m_placeholder;
    CColorStatic m_title;
    CxSkinButton m_skinned[2];
    HBRUSH m_white = nullptr;
    RECT m_laidOut{};
};

template <class Body>
void CRegistryListPage::Guarded(const wchar_t* method, Body&& body)
{
    const CString site = CString(m_className) + L"::" + method;
    SuiteGuarded({site.GetString()}, std::forward<Body>(body));
}

} // namespace suite::regrecover
