// The option pages of the "&Browsers" tab, one per browser, shown one at a
// time by CBrowserPage: Internet Explorer/AOL (IE_AOL_Settings and one value
// per option under Privacy_Settings\Browser\IE), Netscape, Opera, Chrome and
// Firefox (their masks only). Each places its OK button at its own distance
// from the bottom.
#pragma once
#include "privacy/PrivacyOptionPage.h"

class CBrowserOptionPage : public CPrivacyOptionPage {
    DECLARE_DYNAMIC(CBrowserOptionPage)
public:
    CBrowserOptionPage(UINT templateId, CWnd* parent, const PrivacyPageOptions& options, PrivacyPageLook look,
                       int okFromBottom);

protected:
    void AdjustControls() override;
    int m_nOkFromBottom;
};

class CIEAOLBrowser : public CBrowserOptionPage {
public:
    enum { IDD = 297 };
    explicit CIEAOLBrowser(CWnd* parent);
};

class CNetscapeBrowser : public CBrowserOptionPage {
public:
    enum { IDD = 498 };
    explicit CNetscapeBrowser(CWnd* parent);
};

class COperaBrowser : public CBrowserOptionPage {
public:
    enum { IDD = 499 };
    explicit COperaBrowser(CWnd* parent);
};

class CChromeBrowser : public CBrowserOptionPage {
public:
    enum { IDD = 584 };
    explicit CChromeBrowser(CWnd* parent);
};

class CFirefoxBrowser : public CBrowserOptionPage {
public:
    enum { IDD = 585 };
    explicit CFirefoxBrowser(CWnd* parent);
};
