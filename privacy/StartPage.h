// CStartPage: the "&Start Menu" tab: the recent document list (now or at shut
// down), the Run history, the Start menu order and click histories and the
// Find histories (Start_Menu_Settings and one value per option under
// Privacy_Settings\StartUp).
#pragma once
#include "privacy/PrivacyOptionPage.h"

class CStartPage : public CPrivacyOptionPage {
    DECLARE_DYNAMIC(CStartPage)
public:
    enum { IDD = 495 };
    explicit CStartPage(CWnd* parent);

protected:
    void AdjustControls() override;
};
