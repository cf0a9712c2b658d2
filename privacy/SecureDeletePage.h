// CSecureDeletePage: the "Secure &Delete" tab: lists the drives the drive
// operations server offers and, on OK, has it wipe the free space of the
// ticked ones. It has a server of its own, made when the page's window is
// made and released with the page; it stores nothing and takes no part in a
// privacy run.
#pragma once
#include "classlib/CommonControls.h"
#include "classlib/Dialog.h"
#include "classlib/ImageList.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TGroupBox.h"
#include "controls/xSkinButton.h"
#include <objbase.h>
#include <memory>

class CSecureDeletePage : public CDialog {
    DECLARE_DYNAMIC(CSecureDeletePage)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 153 };
    static constexpr LPCWSTR kCreationFailedText = L"TWDriveOps Object Creation Failed. Please Reinstall the product!!";
    static constexpr LPCWSTR kSelectDriveText = L"\n\n\nPlease Select drive(s) from list!";

    explicit CSecureDeletePage(CWnd* parent);
    ~CSecureDeletePage() override;

    BOOL InitBackend();
    BOOL InitDriveListbox();
    void OnBnClickedOk();

    IUnknown* Server() const { return m_pDriveOps; }
    CListCtrl m_driveList;
    CImageList m_driveIcons;    // the drive's picture of every row
    // The "select a drive" box shows and waits unless the tests turn it off.
    static bool s_bShowMessages;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void AdjustControls();

    IUnknown* m_pDriveOps = nullptr;
    bool m_bServerCreated = true;
    CTGroupBox m_groupBox;
    CxSkinButton m_okButton;
    std::unique_ptr<CLoomwatchDlgBitmaps> m_pDlgBitmaps;
    CColorStatic m_texts[8];   // 1115, 1286, 1044, 1284, 1285, 1325, 1232, 1309
    CBitmapButtonXP m_enableBox;
    std::unique_ptr<CDialogRectHolder> m_pRectHolder;
};
