// CSettings: the program's switches (dialog 325): the four modules of a
// manual boost run, the tray program's splash picture and automatic updates,
// each stored the moment it is clicked (CSettingsRecord); four buttons open
// the modules' own settings. No caption bar; Esc leaves it open, the close
// button ends it, F1 and the help button open its help.
#pragma once
#include "app/dialogs/SettingsRecord.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/TGroupBox.h"
#include "tools/InternetOptimizer.h"
#include "tools/OptimizerDialog.h"
#include <memory>

class CSettings : public COptimizerDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CSettings(CWnd* parent = nullptr, LPCWSTR productKey = CSettingsRecord::kDefaultProductKey,
                       LPCWSTR runKey = CSettingsRecord::kDefaultRunKey);
    ~CSettings() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBnClickedBtnHelp() override;

private:
    void Toggle(int index);
    void ShowSwitch(int index);
    void OnBnClickedChkRc() { Toggle(0); }
    void OnBnClickedChkPc() { Toggle(1); }
    void OnBnClickedChkIo() { Toggle(2); }
    void OnBnClickedChkRo() { Toggle(3); }
    void OnBnClickedChkSplash() { Toggle(4); }
    void OnBnClickedChkAutoFreshline() { Toggle(5); }
    void OnOpenRegistryCleaner();
    void OnOpenPrivacyCleaner();
    void OnOpenInternetOptimizer();
    void OnOpenRamOptimizer();
    void InsertToolTips();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnPaint();

    CSettingsRecord m_record;
    bool m_on[6] = {true, true, true, true, true, true};
    std::unique_ptr<CInternetOptimizer> m_pInternetOptimizer;
    CBitmapButtonXP m_switches[6];
    CxSkinButton m_moduleButtons[4];
    CColorStatic m_labels[6];
    CColorStatic m_description, m_title;
    CTGroupBox m_boostGroup, m_appGroup;
    CxSkinButton m_help, m_close;
};
