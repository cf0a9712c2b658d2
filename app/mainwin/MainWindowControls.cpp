#include "app/mainwin/MainWindowControls.h"
#include <iterator>

void BindControl(CWnd& window, int id, CWnd& control)
{
    if (control.m_hWnd)
        return;
    if (HWND made = ::GetDlgItem(window.m_hWnd, id))
        control.SubclassWindow(made);
}

void ShowControls(std::initializer_list<CWnd*> controls, int command)
{
    for (CWnd* control : controls)
        if (control->m_hWnd)
            control->ShowWindow(command);
}

void EnableMadeControls(std::initializer_list<CWnd*> controls, bool enable)
{
    for (CWnd* control : controls)
        if (control->m_hWnd)
            control->EnableWindow(enable);
}

namespace {

void Bind(CVantorelDlg& window, int id, CWnd& control)
{
    BindControl(window, id, control);
}

} // namespace

void BindMainWindowControls(CVantorelDlg& window)
{
    static_assert(std::size(kLabelIds) <= 64 && std::size(kButtonIds) <= 24);
    Bind(window, IDC_TITLE_PICTURE, window.m_titlePicture);
    Bind(window, IDC_TITLE, window.m_title);
    for (size_t i = 0; i < std::size(kLabelIds); ++i)
        Bind(window, kLabelIds[i], window.m_labels[i]);
    for (size_t i = 0; i < std::size(kButtonIds); ++i)
        Bind(window, kButtonIds[i], window.m_buttons[i]);
    Bind(window, IDC_BTN_SCAN, window.m_btnScan);
    Bind(window, IDC_BTN_STOP, window.m_btnStop);
    Bind(window, IDC_BTN_STOP2, window.m_btnStop2);
    Bind(window, IDC_BTN_CLEAN, window.m_btnClean);
    Bind(window, IDC_BTN_CLEAN2, window.m_btnClean2);
    Bind(window, IDC_BTN_BOOST, window.m_btnBoost);
    Bind(window, IDC_BTN_HELP, window.m_btnHelp);
    Bind(window, IDC_BTN_MINIMIZE, window.m_btnMinimize);
    Bind(window, IDC_BTN_CLOSE, window.m_btnClose);
    for (int m = 0; m < kModuleCount; ++m)
        Bind(window, kModules[m].runMark, window.m_runMarkBoxes[m]);
    window.m_boostPage.Bind(window);
    window.m_reportsPage.Bind(window);
}

CColorStatic* BoundLabel(CVantorelDlg& window, int id)
{
    for (size_t i = 0; i < std::size(kLabelIds); ++i)
        if (kLabelIds[i] == id)
            return &window.m_labels[i];
    return id == IDC_TITLE ? &window.m_title : nullptr;
}

CxSkinButton* BoundButton(CVantorelDlg& window, int id)
{
    for (size_t i = 0; i < std::size(kButtonIds); ++i)
        if (kButtonIds[i] == id)
            return &window.m_buttons[i];
    return nullptr;
}
