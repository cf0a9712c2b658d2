// CRecoverIgnoreList: the registry cleaner window's ignore list page (dialog
// 103, a child of the tab area). It lists the entries of the scan engine's
// category ignore lists (those the user chose to ignore and those whose
// removal failed) and takes the checked ones off their lists, so that later
// scans report them again. Nothing in the registry changes.
//
// A row leaves the list only when its entry was taken off its ignore list;
// the message says how many were and how many were not.
#pragma once
#include "classlib/Afx.h"
#include "classlib/Dialog.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "controls/xSkinButton.h"
#include <memory>

class CSystemScanner;
class CVantorelScannerWrapper;

class CRecoverIgnoreList : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    // Tree-list columns.
    enum {
        kColumnSection = 0, kColumnType, kColumnKey, kColumnValue, kColumnData, kColumnName, kColumnIsChild,
        kColumnAdminEntry
    };
    static constexpr UINT_PTR kFillTimer = 999;

    // scanner: the window's scan wrapper (not owned; may be null).
    explicit CRecoverIgnoreList(CVantorelScannerWrapper* scanner, CWnd* parent = nullptr);
    ~CRecoverIgnoreList() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Fills the tree-list from the engine's ignore lists.
    void FillIgnoreList();

    CLoomwatchTreeCtrl& Tree() { return *m_pTreeCtrl; }
    int RemovedCount() const { return m_nRemoved; }
    int NotRemovedCount() const { return m_nNotRemoved; }

    CBitmapButtonXP m_selectAll;
    CxSkinButton m_recoverButton;
    CColorStatic m_information;
    CColorStatic m_selectAllLabel;
    CStatic m_treeFrame;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBnClickedBtnRecover();
    void OnBnClickedCheckSelAll();
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnDestroy();
    void AdjustControls();
    void ShowSelectAll();

    CVantorelScannerWrapper* m_pScanner;
    std::unique_ptr<CLoomwatchDlgBitmaps> m_pDlgBitmaps;
    std::unique_ptr<CDialogRectHolder> m_pRectHolder;
    std::unique_ptr<CLoomwatchTreeCtrl> m_pTreeCtrl;
    CBrush m_whiteBrush;
    int m_nSelectAll = 0;
    int m_nRemoved = 0;
    int m_nNotRemoved = 0;
};
