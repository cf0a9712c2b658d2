// CRCIgnoreListDlg: the registry cleaner's ignore list page. It asks the
// scanner for the ignored entries (request 2001; records 2001, one an entry,
// and 2003 at the end), shows them by category, and takes the checked ones off
// the ignore list (one request 2002 each). A row leaves the page only when the
// scanner confirmed its entry taken off. The frame's close path sets the stop
// flag, which ends a walk and its wait, and waits for the done event.
#pragma once
#include "IgnoreListRun.h"
#include "RegistryListPage.h"
#include <atomic>

namespace suite::regrecover {

class CRCIgnoreListDlg : public CRegistryListPage {
public:
    CRCIgnoreListDlg();

    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;
    // Set by the frame's close path (on its own thread): a walk ends, and a
    // fetch still waiting for its end record no longer holds the close.
    void SetStopFlag(bool stop) override;

    // How long the page waits for the end of the list before it gives up.
    static constexpr UINT kListWaitMs = 30000;
    static constexpr UINT_PTR kListWaitTimer = 31001;

protected:
    void FillList() override { FillIgnoreList(); }
    void OnButton(UINT id) override;
    void OnPageTimer(UINT_PTR id) override;
    UINT FirstReadDelay() const override { return 0; }

private:
    void FillIgnoreList();
    void AddIgnoreEntry(const RCPipeRecord& record, const CString (&texts)[4]);
    void OnBnClickedBtnRecover();
    // The list arrived whole, or the wait for it ended.
    void EndFetch();

    std::atomic<bool> m_fetching{false};
    CIgnoreListRun m_run{PageRunLinks(), m_stop, m_runNotes};
};

} // namespace suite::regrecover
