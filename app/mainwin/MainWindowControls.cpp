#include "app/mainwin/MainWindowControls.h"
#include "classlib/DataExchange.h"
#include <iterator>


void BindMainWindowControls(CVantorelDlg& window, CDataExchange* dx)
{
    static_assert(std::size(kLabelIds) <= 64 && std::size(kButtonIds) <= 24);
    DDX_Control(dx, IDC_TITLE, window.m_title);
    for (size_t i = 0; i < std::size(kLabelIds); ++i)
        DDX_Control(dx, kLabelIds[i], window.m_labels[i]);
    for (size_t i = 0; i < std::size(kButtonIds); ++i)
        DDX_Control(dx, kButtonIds[i], window.m_buttons[i]);
    DDX_Control(dx, IDC_BTN_SCAN, window.m_btnScan);
    DDX_Control(dx, IDC_BTN_STOP, window.m_btnStop);
    DDX_Control(dx, IDC_BTN_STOP2, window.m_btnStop2);
    DDX_Control(dx, IDC_BTN_CLEAN, window.m_btnClean);
    DDX_Control(dx, IDC_BTN_CLEAN2, window.m_btnClean2);
    DDX_Control(dx, IDC_BTN_BOOST, window.m_btnBoost);
    DDX_Control(dx, IDC_BTN_DELETE_LOG, window.m_btnDeleteLog);
    DDX_Control(dx, IDC_BTN_HELP, window.m_btnHelp);
    DDX_Control(dx, IDC_BTN_MINIMIZE, window.m_btnMinimize);
    DDX_Control(dx, IDC_BTN_CLOSE, window.m_btnClose);
    for (int m = 0; m < kModuleCount; ++m)
        DDX_Control(dx, kModules[m].runMark, window.m_runMarkBoxes[m]);
    DDX_Control(dx, IDC_HISTORY_SELECT_ALL, window.m_historySelectAll);
    DDX_Control(dx, IDC_HISTORY_LIST, window.m_historyList);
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
