// CRestorePoint: the registry cleaner's Restore Point tab. It creates a System
// Restore point with the user's description (in process through
// "SrClient.dll" as an administrator or before Vista, else through the
// service) and removes the ones it made; RestoreConfig.ini keeps what it made
// (CRestorePointRecords).
#pragma once
#include "classlib/CommonControls.h"
#include "classlib/Controls.h"
#include "cleaner/CleanerPage.h"
#include "cleaner/RestorePointRecords.h"
#include "controls/TGroupBox.h"
#include <functional>

class CRestorePoint : public CCleanerPage {
    DECLARE_DYNAMIC(CRestorePoint)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 266 };
    static constexpr int kDescriptionLimit = 50;
    static constexpr UINT_PTR kFillTimer = 999;

    // The service's restore point request (options 6): the service's result
    // byte, with the sequence text and the result it wrote back. Tests and
    // the program may replace it; by default a link of its own.
    using ServiceCreate = std::function<BYTE(LPCWSTR description, CString& sequence, int& result)>;
    static ServiceCreate s_serviceCreate;

    explicit CRestorePoint(CWnd* parent);

    BOOL PreTranslateMessage(MSG* msg) override;
    void FillRestorePointList();
    void OnBnClickedButtonCreate();
    void OnBnClickedButtonRemoverp();
    void OnBnClickedCheckSelAll();

    CListCtrl& List() { return m_list; }
    CEdit& DescriptionBox() { return m_description; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();
    void AdjustControls();

private:
    // In process: true when the point was made (and closed), sequence set.
    // False with tried unset when SrClient.dll lacks the function.
    bool CreateInProcess(const CString& description, CString& sequence, bool& tried);
    bool CreateThroughService(const CString& description, CString& sequence);
    void Created(const CString& description, const CString& sequence);

    CEdit m_description;
    CxSkinButton m_createButton;
    CxSkinButton m_spareButton;
    CListCtrl m_list;
    CTGroupBox m_createGroup;
    CTGroupBox m_listGroup;
    CxSkinButton m_removeButton;
    CColorStatic m_note;
    CColorStatic m_xpNote;
    CBitmapButtonXP m_selectAll;
    CColorStatic m_descriptionCaption;
    CColorStatic m_selectAllLabel;
    CRect m_pageRect, m_createRect, m_listGroupRect, m_listRect, m_descriptionRect;
    BYTE m_bAllSelected = 0;
    CRestorePointRecords m_records;
};
