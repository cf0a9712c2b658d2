// CRecoverListDialog: what the registry cleaner's two recover dialogs share
// (the recover pop-up CRecoverBKPopUp and the details dialog CRCDetailsDlg):
// a modal popup without a caption bar, dragged by any point, with a title in
// the caption band, a close button, the seven-column recover tree-list over
// its placeholder, filled 20 ms after the dialog opens, and the select-all
// box. The rows stand for the records they were loaded from (m_records).
#pragma once
#include "classlib/Afx.h"
#include "classlib/Dialog.h"
#include "cleaner/CheckedRowsRecovery.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/LoomwatchTreeCtrl.h"
#include "controls/xSkinButton.h"
#include <memory>
#include <vector>

class CVantorelScannerWrapper;

class CRecoverListDialog : public CSkinnedDialog {
    DECLARE_DYNAMIC(CRecoverListDialog)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kFillTimer = 999;

    CLoomwatchTreeCtrl& Tree() { return *m_pTreeCtrl; }
    // The records the rows were loaded from.
    const std::vector<CRecoverRecord>& Records() const { return m_records; }
    bool IsSelectAllSet() const { return m_nSelectAll != 0; }
    // Sets every row's check to the select-all box's state after toggling it.
    void OnBnClickedSelAll();

    CxSkinButton m_closeButton;
    CBitmapButtonXP m_selectAll;
    CColorStatic m_title;
    CColorStatic m_selectAllLabel;
    CStatic m_treeFrame;

protected:
    // frame ids: the painter's ten frame picture ids.
    CRecoverListDialog(UINT templateId, CWnd* parent, const FramePictures& frameIds);
    ~CRecoverListDialog() override;

    void DoDataExchange(CDataExchange* dx) override;
    // The title, the close button's skin (focus picture: closeFocus), the
    // select-all box set and its label; after the subclass's own controls,
    // PrepareTree adds the columns.
    void InitCommon(LPCWSTR title, UINT closeFocus);
    void PrepareTree(const int (&widths)[kRecoverColumnCount], LPCWSTR fileNameHeading);
    // Shows bitmap 517 or 518 on the box and sizes it to the bitmap.
    static void ShowBox(CBitmapButtonXP& box, bool set);
    void ClearSelectAll();
    // Rows of the recover list or the chosen backup stores, with their records.
    void LoadRows(bool backupStores);

    // Logs "Total Recovered Entries : %d " and "Total Entries Not Recovered : %d ".
    void LogTotals() const;

    virtual void FillList() = 0;
    // Places the controls in the client area.
    virtual void AdjustControls() = 0;
    // How a control is painted on the white client: on the white brush (the
    // check boxes) or on nothing (texts over the caption band or the client).
    enum class Backdrop { Default, White, Transparent };
    virtual Backdrop BackdropOf(int controlId) const = 0;

    // The white client, caption band and frame, then the layout.
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();

    CVantorelScannerWrapper* m_pScanner = nullptr;
    std::unique_ptr<CLoomwatchTreeCtrl> m_pTreeCtrl;
    std::vector<CRecoverRecord> m_records;
    CBrush m_whiteBrush;
    CRect m_treeRect;
    int m_nSelectAll = 0;
    int m_nRecovered = 0;
    int m_nNotRecovered = 0;
};
