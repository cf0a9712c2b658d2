// CMessangerPage: the "&Messenger" tab: the Yahoo Messenger and ICQ message
// archives (Messenger_Settings only).
#pragma once
#include "privacy/PrivacyOptionPage.h"

class CMessangerPage : public CPrivacyOptionPage {
    DECLARE_DYNAMIC(CMessangerPage)
public:
    enum { IDD = 109 };
    explicit CMessangerPage(CWnd* parent);

protected:
    void AdjustControls() override;
};
