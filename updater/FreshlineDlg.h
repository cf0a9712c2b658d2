// CFreshlineDlg: the updater's window (dialog 102), a skinned captionless
// popup: the progress of the update run as lines of a cell list, a progress
// text box, an animated logo and the close, minimise, help and OK (later
// Finished) buttons. Its initialisation posts itself 0x8076, which starts the
// run (CUpdateRun) on a worker; what the run shows reaches the window through
// one marshalled call onto the window's thread. An automatic run keeps the
// window hidden until a second updater sends 0x8079.
#pragma once
#include "classlib/CommonControls.h"
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/PictureExLogo.h"
#include "controls/xSkinButton.h"
#include "updater/UpdateRun.h"
#include "updater/XListCtrl.h"
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CFreshlineDlg : public CSkinnedDialog, private freshline::UpdateRunView {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kUpdateNowMessage = 0x8076;
    static constexpr UINT kShowMessage = 0x8079;

    explicit CFreshlineDlg(CWnd* parent = nullptr);
    ~CFreshlineDlg() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The run's worker: the sequence, then IsUpdating and the quit check.
    static UINT StartFreshline(LPVOID dialog);
    // One progress line; row -1 appends.
    void AddToListCtrl(LPCWSTR text, LPCWSTR size, LPCWSTR progress, int row = -1);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The run's view, called on the worker; each runs on the window's thread.
    void AddLine(LPCWSTR text, LPCWSTR size, LPCWSTR progress, bool link) override;
    void SetCell(int row, int column, LPCWSTR text) override;
    void ClearLines() override;
    void ShowProgressBar() override;
    void RemoveProgressBar() override;
    void SetProgress(int percent, LPCWSTR text) override;
    bool ConfirmInstall(LPCWSTR message) override;
    void OnWindowThread(const std::function<void()>& work);
    // The rows a line's text takes in the list: one, or, when it is wider
    // than the list shows, as many as it needs, broken between words; the
    // first column is widened to the widest of them, at most to the list's.
    std::vector<CString> FittedRows(const CString& text);
    LRESULT OnRunCall(WPARAM wParam, LPARAM lParam);

    LRESULT OnUpdateNow(WPARAM, LPARAM);
    LRESULT OnShowWindowMessage(WPARAM, LPARAM);
    LRESULT OnSysCommandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDragIconMessage(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedBtnClose();
    void OnBnClickedBtnMini();
    void OnBnClickedBtnFinish();
    void OnBnClickedBtnHelp();
    void AdjustControls();
    void InitListCtrl();
    void SkinFinishButton(bool finished);

    HICON m_hIcon;
    BYTE m_bQuitAfterRun = FALSE;
    BYTE m_bHidden = FALSE;
    std::atomic<bool> m_bRunning{false};
    HANDLE m_hWorker = nullptr;
    freshline::UpdateSettings m_settings;
    CxSkinButton m_btnClose, m_btnMini, m_btnHelp, m_btnFinish;
    CEdit m_progressText;
    CColorStatic m_title, m_product;
    CXListCtrl m_list;
    CImageList m_images;
    CPictureExLogo m_logo;
    int m_nPercent = 0;
    int m_nProgressRow = 0;
    CRect m_rectWindow, m_rectList, m_rectLogo, m_rectProgress;
};
