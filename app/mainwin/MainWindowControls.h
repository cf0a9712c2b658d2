// The main window's tables: its timers, the order of the navigation buttons,
// each module's controls on the home and boost pages; the binding of the
// window's and its pages' controls to their members and the helpers that
// show, hide and enable a group of them.
#pragma once
#include "app/mainwin/MainWindowIds.h"
#include "app/mainwin/VantorelDlg.h"
#include <initializer_list>

inline constexpr UINT kAboutCommand = 0x10;
inline constexpr UINT_PTR kMemoryTimer = 13;
inline constexpr UINT_PTR kRunEndTimer = 999;
inline constexpr UINT_PTR kDuplicatePercentTimer = 50;
// Set by the first paint; a timer's message comes only once nothing is left
// to paint, so what it starts (the tool tips, the tray program) waits for the
// whole window to be drawn.
inline constexpr UINT_PTR kAfterFirstPaintTimer = 51;

// The navigation buttons, top to bottom.
inline constexpr int kNavigationIds[] = {IDC_BTN_HOME,    IDC_BTN_SETTINGS, IDC_BTN_DUPLICATE, IDC_BTN_SCHEDULER,
                                         IDC_BTN_FRESHLINE, IDC_BTN_REPORTS, IDC_BTN_EXPORT, IDC_BTN_PRODUCT_INFO};

// One module's controls on the home and boost pages.
struct ModuleControls {
    LPCWSTR section;        // of LastScanReport.db
    LPCWSTR chosenText;     // its result label when chosen for a run
    int runMark, name, date, result, detail;
    int moduleName, moduleResult, moduleDetail, progress, done, stopped, scanning;
};
inline constexpr ModuleControls kModules[kModuleCount] = {
    {L"RC", L"Selected for Cleanup.", IDC_MARK_RC, IDC_NAME_RC, IDC_DATE_RC, IDC_RESULT_RC,
     IDC_DETAIL_RC, IDC_MODULE_NAME_RC, IDC_MODULE_RESULT_RC, IDC_MODULE_DETAIL_RC, IDC_PROGRESS_RC, IDC_DONE_RC,
     IDC_STOPPED_RC, IDC_SCANNING_RC},
    {L"PC", L"Selected for Cleanup.", IDC_MARK_PC, IDC_NAME_PC, IDC_DATE_PC, IDC_RESULT_PC,
     IDC_DETAIL_PC, IDC_MODULE_NAME_PC, IDC_MODULE_RESULT_PC, IDC_MODULE_DETAIL_PC, IDC_PROGRESS_PC, IDC_DONE_PC,
     IDC_STOPPED_PC, IDC_SCANNING_PC},
    {L"IO", L"Selected for Optimization.", IDC_MARK_IO, IDC_NAME_IO, IDC_DATE_IO,
     IDC_RESULT_IO, IDC_DETAIL_IO, IDC_MODULE_NAME_IO, IDC_MODULE_RESULT_IO, IDC_MODULE_DETAIL_IO, IDC_PROGRESS_IO,
     IDC_DONE_IO, IDC_STOPPED_IO, IDC_SCANNING_IO},
    {L"RO", L"Selected for Optimization.", IDC_MARK_RO, IDC_NAME_RO, IDC_DATE_RO,
     IDC_RESULT_RO, IDC_DETAIL_RO, IDC_MODULE_NAME_RO, IDC_MODULE_RESULT_RO, IDC_MODULE_DETAIL_RO, IDC_PROGRESS_RO,
     IDC_DONE_RO, IDC_STOPPED_RO, IDC_SCANNING_RO},
};

inline constexpr int kHealthPictureIds[] = {IDC_HEALTH_1, IDC_HEALTH_2, IDC_HEALTH_3, IDC_HEALTH_4, IDC_HEALTH_5};

// The control with that id to its member, when it is made and not bound yet.
void BindControl(CWnd& window, int id, CWnd& control);
// Shows or hides the controls that are made.
void ShowControls(std::initializer_list<CWnd*> controls, int command);
void EnableMadeControls(std::initializer_list<CWnd*> controls, bool enable);
// A check box of the window's pages shown set or clear.
void LoadCheckBox(CBitmapButtonXP& box, bool set);

// Binds the window's controls to its members: those made since the last call
// (template 102's at the start, a page's when it is made).
void BindMainWindowControls(CVantorelDlg& window);
