// CWindowsPage: the "&Windows" tab: swap and temporary files, clipboard,
// stream MRU lists, application log, media player and common dialog
// histories, the recycle bin and its hot key (Win_Settings and one value per
// option under Privacy_Settings\Windows).
#pragma once
#include "privacy/PrivacyOptionPage.h"

class CWindowsPage : public CPrivacyOptionPage {
    DECLARE_DYNAMIC(CWindowsPage)
public:
    enum { IDD = 494 };
    explicit CWindowsPage(CWnd* parent);

protected:
    void AdjustControls() override;
};
