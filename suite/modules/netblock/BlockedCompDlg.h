// CBlockedCompDlg: the blocked computers page (command and dialog 9550). The
// user adds, edits and deletes rules (an IPv4 address, block or allow) in a
// list; Save writes them to the rules file and asks the firewall object to
// apply them (its answer comes through the frame's firewall sink). The
// network block switch is changed through the privileged service, with the
// one request it takes for it.
#pragma once
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/netblock/BlockedComputerRules.h"
#include <string>
#include <vector>

namespace suite {

class CBlockedCompDlg : public CModulePage {
public:
    CBlockedCompDlg();
    ~CBlockedCompDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    void LoadRules();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void PlaceControls(HDWP& batch, const RECT& client) override;

    void OnBnClickedAdd();
    void OnBnClickedEdit();
    void OnBnClickedDelete();
    void OnBnClickedSave();
    void OnBnClickedEnableNetworkBlock();
    DECLARE_MESSAGE_MAP()

private:
    void InsertRuleRow(int row, const BlockedComputerRule& rule);
    // Whether another row than skipRow lists the address (case ignored).
    bool Listed(const CString& address, int skipRow) const;
    std::vector<int> SelectedRows() const;
    void EnableButtons(bool enable);
    void ShowMessage(const wchar_t* key);
    HWND List() const { return ::GetDlgItem(m_hWnd, 9409); }

    CBlockedComputerRules m_rules;
    std::wstring m_rulesPath;
    HBRUSH m_whiteBrush = nullptr;
    CxSkinButton m_buttons[4];
};

} // namespace suite
