// CPrivacyDetails: the records of the last privacy scan and the clean after it
// (PrivacyRecord.h), one row per record in a styled list with the record's
// kind in a hidden second column. Opened modally by the main window's "Show
// Details" button; it only reads the records.
#pragma once
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/ListCtrlStyled.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CPrivacyDetails : public CSkinnedDialog {
    DECLARE_DYNAMIC(CPrivacyDetails)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 331 };
    static constexpr COLORREF kOptionColor = RGB(75, 163, 244);
    static constexpr COLORREF kSubOptionColor = RGB(75, 75, 75);

    explicit CPrivacyDetails(CWnd* parent = nullptr);
    ~CPrivacyDetails() override;

    // Fills the list from the records (it writes no file).
    void WritePrivacyRecordInFile();

    CListCtrlStyled m_list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnBnClickedClose() { EndDialog(IDCANCEL); }
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    CxSkinButton m_okButton;
    CxSkinButton m_closeButton;
    CColorStatic m_title;
};
