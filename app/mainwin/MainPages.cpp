// The main window's pages: the groups of controls that show and hide, the
// home page with its health level and last results, Stop, and the entry of
// a run the schedule started.
#include "app/VantorelApp.h"
#include "app/mainwin/BoostRun.h"
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/HealthLevel.h"
#include "app/mainwin/MainWindowControls.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include "foundation/state/ProgramState.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"

namespace {

constexpr LPCWSTR kIdleBoostCaption = L"Click To Scan  and Speed Up Your PC!";
constexpr LPCWSTR kRunningBoostCaption = L"Click Here To Stop Scan!";

// The DWORD value, or fallback when it is missing or not a DWORD.
DWORD ReadDword(LPCWSTR subKey, LPCWSTR name, DWORD fallback)
{
    // The 64-bit view is chosen before the read, as in the other registry accesses of this window,
    // so all of them look at the same keys.
    CRegistry registry;
    registry.Set64BitView(TRUE);
    DWORD value = fallback;
    // The result of Get decides, not the content of value, so whatever a failed read leaves there
    // is ignored.
    return registry.Get(subKey, name, value) ? value : fallback;
}

} // namespace

void CVantorelDlg::ShowReportsControls(bool show)
{
    // Showing makes the page on first use, while hiding never makes it. The other pages can
    // therefore hide it without asking whether it exists.
    if (show)
        EnsureReportsPage();
    else if (!m_bReportsPageMade)
        return; // not made yet: nothing to hide
    m_reportsPage.Show(show);
}

void CVantorelDlg::ShowBoostControls()
{
    // The page must be made before it is shown. The done marks belong to the boost run, which may
    // not exist, and are hidden after Show(true) so that they don't stay visible together with the
    // page's other controls.
    EnsureBoostPage();
    ShowControls({&m_description, &m_description2}, SW_HIDE);
    m_boostPage.Show(true);
    if (m_pBoostRun)
        for (CPictureExLogo& done : m_pBoostRun->m_done)
            ShowControls({&done}, SW_HIDE);
    ShowReportsControls(false);
    m_bBoostShown = 1;
}

void CVantorelDlg::HideBoostControls()
{
    // The two descriptions are hidden even when the boost page was never made, hence their place
    // ahead of the early return. m_bBoostShown is not touched here; the Home button clears it
    // itself.
    ShowControls({&m_description, &m_description2}, SW_HIDE);
    if (!m_bBoostPageMade)
        return; // not made yet: nothing more to hide
    m_boostPage.Show(false);
    if (m_pBoostRun)
        for (int m = 0; m < kModuleCount; ++m)
            ShowControls({&m_pBoostRun->m_done[m], &m_pBoostRun->m_stopped[m]}, SW_HIDE);
}

void CVantorelDlg::HideHomePageControls()
{
    m_homePage.Show(false);
    // The health display is handled apart from Show: -1 takes the place of a level while the page
    // is hidden, and ShowHomePageControls sets the real one again.
    m_homePage.ShowHealth(-1);
}

void CVantorelDlg::ShowHomePageControls()
{
    m_homePage.Show(true);
    ShowReportsControls(false);
    ShowHealthLevel();
}

void CVantorelDlg::ShowHealthLevel()
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    CString remaining;
    // A failed read becomes an empty text, so HealthLevelOf gets a defined input. The value is
    // read anew each time the home page is shown, which is how a changed value reaches the
    // display.
    if (!registry.Get(kHomeSettingsKey, L"Home_RC_Details", remaining))
        remaining.Empty();
    m_homePage.ShowHealth(HealthLevelOf(remaining));
}

void CVantorelDlg::EnableHomeRow(BoostModule module, bool enable)
{
    const ModuleControls& m = kModules[module];
    Guarded({L"CVantorelDlg::EnableHome", m.section}, [&] {
        m_homePage.EnableRow(module, enable);
    });
}

void CVantorelDlg::DisableHomeRowButtons()
{
    for (CHomePage::Row& row : m_homePage.m_rows)
        EnableMadeControls({&row.detail, &row.runMark}, false);
}

void CVantorelDlg::EnableControls(bool enable)
{
    // False is for the time of a run, true for its end. The boost button is left out of the lists
    // on purpose of its double role: it stays usable and only its caption changes, because a click
    // during a run has to stop it.
    Guarded({L"CVantorelDlg::EnableControls"}, [&] {
        EnableMadeControls({&m_btnRegistry, &m_btnInternet, &m_btnRam, &m_btnPrivacy, &m_btnScheduler,
                            &m_btnFreshline, &m_btnExport, &m_btnSettings, &m_btnHome, &m_btnProductInfo,
                            &m_btnDuplicate, &m_btnReports},
                           enable);
        for (CBoostPage::Row& row : m_boostPage.m_rows)
            EnableMadeControls({&row.detail}, enable);
        m_btnBoost.SetWindowText(enable ? kIdleBoostCaption : kRunningBoostCaption);
    });
}

void CVantorelDlg::OnBnClickedBtnHome()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnHome"}, [&] {
        // Tested before m_bHomeShown is set further down: only when another page was in front is
        // the history list hidden separately. ShowControls passes over the list if it has no
        // window yet.
        if (!m_bHomeShown)
            ShowControls({&m_reportsPage.m_history.m_list}, SW_HIDE);
        ShowHomePageControls();
        HideBoostControls();
        if (m_pDuplicatePage)
            m_pDuplicatePage->HideDuplicateControls();
        m_bBoostShown = 0;
        m_btnScan.EnableWindow(TRUE);
        m_btnScan.ShowWindow(SW_SHOW);
        m_btnClean.ShowWindow(SW_HIDE);
        m_bHomeShown = 1;
        // The results of the last run, once this window has run a scan.
        CLastScanReport report;
        // 17 is the length of LastScanReport.db, so the path must end in that name as well as
        // exist.
        const bool haveFile = GetFileAttributesW(report.Path()) != INVALID_FILE_ATTRIBUTES &&
                              report.Path().Right(17) == L"LastScanReport.db";
        // m_bNoScanYet comes first, so an existing file is not shown before a scan. After that a
        // missing file means "Scan not done." only if the report can be written: no file and
        // CanWrite() true gives that text, no file and CanWrite() false still goes to
        // CopyReportToHomeRow.
        for (int m = 0; m < kModuleCount; ++m) {
            if (m_bNoScanYet)
                m_homePage.m_rows[m].result.SetWindowText(L"Scan not done.");
            else if (haveFile || !report.CanWrite())
                CopyReportToHomeRow(BoostModule(m));
            else
                m_homePage.m_rows[m].result.SetWindowText(L"Scan not done.");
        }
        m_btnScan.Invalidate();
        GotoDlgCtrl(&m_btnHome);
        // Puts Scan, Clean and Stop back on the boost run; with any value but 1 they act on the
        // duplicate finder.
        m_bBoostMode = 1;
    });
}

void CVantorelDlg::OnRunMark(BoostModule module)
{
    // The mark is flipped first and the picture is then chosen from the new value, so the two
    // agree.
    m_bRunMarks[module] = !m_bRunMarks[module];
    LoadCheckBox(m_homePage.m_rows[module].runMark, m_bRunMarks[module] != 0);
}

void CVantorelDlg::OnBnClickedBtnStop()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnStop"}, [&] {
        // Heard at once: Stop greys until the next run, the running step says it is stopping.
        m_btnStop.EnableWindow(FALSE);
        if (m_bBoostMode == 1) {
            // The flag is raised before the modules are told to stop, so it is already set when
            // StopBoostModules runs.
            g_bStopScan = 1;
            StopBoostModules();
            m_btnBoost.SetWindowText(kIdleBoostCaption);
            // With this set, the next click on the button that scans or stops starts a scan
            // instead of calling Stop again.
            m_bScanIdle = 1;
            ShowStopping();
        } else {
            m_bStopDuplicate = 1;
        }
    });
}

void CVantorelDlg::DoScheduleScan()
{
    Guarded({L"CVantorelDlg::DoScheduleScan"}, [&] {
        const CString product = CSTR_PRODUCT_KEY;
        // A missing flag reads as 0 and counts as a manual start. The flag has to be read before
        // it is cleared below, since both the request and the log text depend on the origin.
        const BoostRunOrigin origin = ReadDword(product, L"SystemTrayFlag", 0) != 0 ? BoostRunOrigin::Scheduled
                                                                                    : BoostRunOrigin::Manual;
        const BoostRunRequest request = ReadBoostRequest(product, origin);
        // The scheduled start is handled: a later manual run takes its own choice.
        CRegistry registry;
        registry.Set64BitView(TRUE);
        registry.Set(product, L"SystemTrayFlag", DWORD(0));
        // Each row is labelled from the request before the run begins, so modules that are left
        // out say so too.
        for (int m = 0; m < kModuleCount; ++m)
            m_boostPage.m_rows[m].result.SetWindowText(request.modules[m] ? kModules[m].chosenText
                                                                           : L"This option is not selected.");
        AddLogEntry(origin == BoostRunOrigin::Scheduled ? L"Scheduled boost run started from the schedule"
                                                        : L"Scheduled boost run started from the settings");
        BeginBoostRun(request, THREAD_PRIORITY_NORMAL);
    });
}
