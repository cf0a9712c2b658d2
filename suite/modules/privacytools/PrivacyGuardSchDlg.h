// CPrivacyGuardSchDlg: the privacy schedule dialog, run modally by the
// scheduler page. The person ticks in the privacy category tree what the
// scheduled privacy run cleans; Save stores the option mask of the ticks as
// PrivacyScanType under the suite's schedule key. The stored choice is ticked
// when the dialog opens. A write that fails is reported and keeps the dialog
// open; Save ends it only once the value is stored.
//
//   suite::CPrivacyGuardSchDlg dialog(this);
//   dialog.DoModal();            // IDOK after a stored Save, IDCANCEL after Close
//   if (dialog.m_bSaved) ...
#pragma once
#include "suite/controls/SkinnedBox.h"
#include "suite/modules/privacy/PrivacyCategoryTree.h"
#include "classlib/Gdi.h"
#include <string>

namespace suite {

inline constexpr wchar_t kPrivacyScanTypeValue[] = L"PrivacyScanType";

class CPrivacyGuardSchDlg : public CSkinnedBox {
    DECLARE_MESSAGE_MAP()
public:
    explicit CPrivacyGuardSchDlg(CWnd* parent = nullptr);

    // True only when Save stored the value.
    bool m_bSaved = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override;
    HDWP PlaceButtons(HDWP positions) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    void OnSave();
    void OnSelectAll();

private:
    // The stored mask ticked in the tree (nothing when the value is missing).
    void LoadStoredChoice();
    void Notify(const std::wstring& text);

    privacy::CPrivacyCategoryTree m_tree;
    CButton m_selectAll;
    CxSkinButton m_saveButton;
    CBrush m_whiteBrush;
};

// Runs the dialog modally over parent; true when it closed after a stored Save
// (the scheduler page's runner for dialog 9487).
bool RunPrivacyScheduleDialog(CWnd* parent);

} // namespace suite
