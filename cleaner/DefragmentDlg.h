// CDefragmentDlg: the registry cleaner's Defrag tab. Analyze measures how much
// smaller the registry hives would be if rewritten compactly; Defrag (after
// the user agreed, with Explorer ended) has the compacted copies replace the
// hives at the next start and restarts Windows. The hive defragmenter runs
// on a worker thread in process, or through the service for a standard user
// on Vista and later; the window's thread shows the progress and, when the
// worker is done, the sizes and what comes next.
#pragma once
#include "classlib/CommonControls.h"
#include "cleaner/CleanerWorkerPage.h"
#include "foundation/processes/DefragSystemSteps.h"
#include <functional>
#include <memory>

class CDefragger;

class CDefragmentDlg : public CCleanerWorkerPage {
    DECLARE_DYNAMIC(CDefragmentDlg)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 341 };
    enum Mode { kDefragment = 0, kAnalyse = 1 };

    // The steps around a defragmentation that end or restart things; the
    // program's are Explorer's and Windows' own (CExplorerSystemSteps), a
    // test's record. Not owned.
    static IDefragSystemSteps* s_systemSteps;
    // The service's defragmenter request (mode 1 defragments, 0 analyses): its
    // result byte, the sizes written only when it is nonzero. By default a
    // link of its own, with the link's time-outs.
    using ServiceDefrag = std::function<BYTE(UINT64* before, UINT64* after, UINT64* percent, BYTE mode)>;
    static ServiceDefrag s_serviceDefrag;

    explicit CDefragmentDlg(CWnd* parent);
    ~CDefragmentDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnBnClickedBtnAnalyze();
    void OnBnClickedBtnDefrag();
    void OnBnClickedCancel();

    // The three result texts (1169, 1170, 1171).
    CString ResultText(int index) const;
    // "%d KB" texts of the sizes, as the page shows them.
    static void FormatResults(UINT64 before, UINT64 after, CString& beforeText, CString& afterText,
                              CString& savedText);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();

private:
    void StartRun(Mode mode);
    void DoWork() override;
    // The progress bar steps on, from the start again at its end.
    void OnWorkerTick() override;
    void OnWorkerDone() override;
    void SetIdleButtons();

    CProgressCtrl m_progress;
    CColorStatic m_information;
    CColorStatic m_labels[3];
    CColorStatic m_values[3];
    CxSkinButton m_analyzeButton;
    CxSkinButton m_defragButton;
    CxSkinButton m_cancelButton;
    CColorStatic m_notesHeading;
    CColorStatic m_notes[4];
    Mode m_mode = kAnalyse;
    // The run's defragger: made on the window's thread before the worker
    // starts and kept until the next run, so that Cancel always reaches a
    // live object.
    std::unique_ptr<CDefragger> m_pDefragger;
    CString m_strFailure;   // why the last run failed, as the user reads it
    // What the worker leaves for the window's thread.
    BYTE m_byResult = 0;
    bool m_bStopped = false;
    UINT64 m_nBeforeKB = 0, m_nAfterKB = 0;
};
